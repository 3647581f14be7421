// SPDX-License-Identifier: MIT
// The checks every read and write goes through: files that are not files,
// huge files, pictures declaring huge sizes, writes that fail, and mouse
// positions out of range in input scripts.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/fatalError.h"
#include "platform/files/fileCheck.h"
#include "platform/headless/headlessPlatform.h"
#include "platform/files/outputFile.h"

namespace komorebi::test {
namespace {

namespace fs = std::filesystem;

// Each test gets a folder in the system temp directory named after the process id; it is wiped and
// recreated in SetUp, so entries left by an earlier run never count, and removed again in
// TearDown.
class fileCheckTest : public ::testing::Test {
public:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("komorebi-filecheck-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string at(const std::string& name) const { return (dir_ / name).string(); }
    void write(const std::string& name, const std::string& bytes) const {
        // Binary mode keeps "\r\n" exactly as given.
        std::ofstream(at(name), std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(at(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Names in the folder other than the given ones: temporary files left behind.
    std::vector<std::string> leftOvers(const std::vector<std::string>& expected) const {
        // Collects every name the expected list lacks; a count of one beside the target shows the
        // temporary file exists.
        std::vector<std::string> extra;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (std::find(expected.begin(), expected.end(), name) == expected.end()) extra.push_back(name);
        }
        return extra;
    }
    fs::path dir_;
};

// make builds whatever should sit at the path, limit is the byte limit handed to the reader, and
// problem is a piece of the expected message.
struct readCase {
    const char* name;
    std::function<void(fileCheckTest&, const std::string& path)> make;
    std::uint64_t limit;
    const char* problem;  // empty: readable
};

// Writes width then height, each as four bytes with the most significant first: 1280 is
// 0x00000500, giving 00 00 05 00; the result is 33 bytes long.
std::string pngHead(std::uint32_t width, std::uint32_t height) {
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (const std::uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(value >> shift);
    return bytes + std::string("\x08\x06\0\0\0\0\0\0\0", 9);
}

TEST_F(fileCheckTest, refusesWhatIsNotASaneRegularFileAtOnce) {
    // The limit is inclusive: 100 bytes read, 101 are refused; the sparse file is 8 << 30 =
    // 8589934592 bytes with nothing written, so only its size can refuse it.
    const std::vector<readCase> cases = {
        {"plain", [](fileCheckTest& t, const std::string&) { t.write("f", "1,2\r\n"); }, 100, ""},
        {"empty", [](fileCheckTest& t, const std::string&) { t.write("f", ""); }, 100, ""},
        {"at_the_limit", [](fileCheckTest& t, const std::string&) { t.write("f", std::string(100, 'x')); }, 100, ""},
        {"over_the_limit", [](fileCheckTest& t, const std::string&) { t.write("f", std::string(101, 'x')); }, 100,
         "too large (101 bytes, at most 100)"},
        {"sparse_8_gb", [](fileCheckTest&, const std::string& p) { std::ofstream{p}; fs::resize_file(p, 8ULL << 30); },
         textFileLimit, "too large"},
        {"missing", [](fileCheckTest&, const std::string&) {}, 100, "no such file"},
        {"folder", [](fileCheckTest&, const std::string& p) { fs::create_directory(p); }, 100, "(a folder)"},
        {"fifo", [](fileCheckTest&, const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, 100,
         "(a FIFO)"},
        {"dev_zero", [](fileCheckTest&, const std::string& p) { fs::create_symlink("/dev/zero", p); }, 100,
         "(a character device)"},
        {"link_to_itself", [](fileCheckTest&, const std::string& p) { fs::create_symlink(p, p); }, 100,
         "too many symbolic links"},
        {"dangling_link", [](fileCheckTest&, const std::string& p) { fs::create_symlink(p + ".nowhere", p); }, 100,
         "no such file"},
    };
    // The folder is rebuilt per case, so a link, FIFO or folder left by the previous case never
    // sits at the same name.
    for (const readCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const std::string path = at("f");
        c.make(*this, path);
        std::string bytes;
        std::string problem;
        // The two-second bound catches a read that waits for a writer on the FIFO or keeps taking
        // bytes from the device.
        const auto start = std::chrono::steady_clock::now();
        const bool read = readCheckedFile(path, c.limit, bytes, problem);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "never blocks";
        if (std::string(c.problem).empty()) {
            EXPECT_TRUE(read) << problem;
        } else {
            EXPECT_FALSE(read);
            // Only a substring must match, so the message may carry more around it; on a refusal
            // no bytes may be handed back.
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
            EXPECT_TRUE(bytes.empty());
        }
    }
    // A name longer than the system allows.
    std::string bytes;
    std::string problem;
    // A 5000-character name is refused by length before any other check.
    EXPECT_FALSE(readCheckedFile(std::string(5000, 'a'), 100, bytes, problem));
    EXPECT_EQ(problem, "path too long");
}

TEST_F(fileCheckTest, picturesDeclaringMoreThanTheLimitNeverReachADecoder) {
    // The expected texts show the limit plus one as 2049, a zero side is refused, 0xFFFFFFFF
    // prints unsigned as 4294967295, and a 20-byte cut ends inside the width field.
    const struct {
        std::string bytes;
        const char* problem;
    } cases[] = {
        {pngHead(1280, 480), ""},
        {pngHead(pictureSideLimit, pictureSideLimit), ""},
        {pngHead(pictureSideLimit + 1, 32), "declares 2049 x 32 pixels"},
        {pngHead(128, pictureSideLimit + 1), "declares 128 x 2049 pixels"},
        {pngHead(16384, 16384), "declares 16384 x 16384 pixels"},
        {pngHead(30000, 30000), "declares 30000 x 30000 pixels"},
        {pngHead(0, 32), "declares 0 x 32 pixels"},
        {pngHead(0xFFFFFFFFU, 0xFFFFFFFFU), "declares 4294967295 x 4294967295 pixels"},
        {"GIF89a\x10\x00\x10\x00", "not a PNG file"},
        {pngHead(32, 32).substr(0, 20), "not a PNG file"},
    };
    for (const auto& c : cases) {
        write("p.png", c.bytes);
        const std::string problem = pictureFileProblem(at("p.png"));
        // An empty problem string means the picture is accepted.
        if (std::string(c.problem).empty()) EXPECT_EQ(problem, "");
        else EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
    // And the backend refuses it without decoding: a load fails, as for a broken file.
    write("p.png", pngHead(16384, 16384) + std::string(1 << 16, '\0'));
    headlessPlatform::options options;
    // Rendering is switched on so the backend actually loads pictures.
    options.render = true;
    headlessPlatform platform(options);
    ASSERT_EQ(platform.initialise(), 0);
    EXPECT_EQ(platform.loadImage(at("p.png")), -1);
    // The same file is refused as a sound too.
    EXPECT_EQ(platform.loadSound(at("p.png")), -1);
}

TEST_F(fileCheckTest, outputReplacesTheTargetOnlyWhenEverythingWasWritten) {
    write("out", "good");
    {
        outputFile out;
        ASSERT_TRUE(out.open(at("out")));
        out.write("new text\n");
        // Until commit the written text lives only in a temporary file, so the target keeps its
        // old contents.
        EXPECT_EQ(read("out"), "good") << "nothing replaced before the commit";
        EXPECT_EQ(leftOvers({"out"}).size(), 1U) << "the temporary file sits beside the target";
        ASSERT_TRUE(out.commit()) << out.error();
    }
    EXPECT_EQ(read("out"), "new text\n");
    EXPECT_TRUE(leftOvers({"out"}).empty());

    {  // abandoned (a failed or interrupted run): the good file stays, nothing is left behind
        // Going out of scope without commit or keepAs removes the temporary file and leaves the
        // target untouched.
        outputFile out;
        ASSERT_TRUE(out.open(at("out")));
        out.write("half");
    }
    EXPECT_EQ(read("out"), "new text\n");
    EXPECT_TRUE(leftOvers({"out"}).empty());

    {  // kept beside the target
        outputFile out;
        ASSERT_TRUE(out.open(at("out")));
        out.write("so far");
        // keepAs gives the partial text its own name; the target still holds the committed text.
        ASSERT_TRUE(out.keepAs(at("out.partial")));
    }
    EXPECT_EQ(read("out"), "new text\n");
    EXPECT_EQ(read("out.partial"), "so far");

    {  // a device that fails every write: named, with the reason
        outputFile out;
        // The device opens normally but fails every write for lack of space; the 1 MiB write makes
        // commit report it.
        ASSERT_TRUE(out.open("/dev/full"));
        out.write(std::string(1 << 20, 'x'));
        EXPECT_FALSE(out.commit());
        EXPECT_EQ(out.error(), "cannot write /dev/full: no space left on the device");
    }
    {  // a small write fails only at the final flush: still caught
        outputFile out;
        ASSERT_TRUE(out.open("/dev/full"));
        out.write("x");
        // A one-byte write still reports good, so the failure appears only when commit flushes.
        EXPECT_TRUE(out.good());
        EXPECT_FALSE(out.commit());
    }
    // A missing parent folder, a folder as target and an empty name must all fail at open.
    const struct {
        std::string target;
        const char* problem;
    } refused[] = {
        {at("missing/out"), "no such file"},
        {dir_.string(), "it is a folder"},
        {"", "empty file name"},
    };
    for (const auto& c : refused) {
        outputFile out;
        EXPECT_FALSE(out.open(c.target)) << c.target;
        EXPECT_NE(out.error().find(c.problem), std::string::npos) << out.error();
    }
    // writeWholeFile returns an empty string on success and a message on failure.
    EXPECT_EQ(writeWholeFile(at("whole"), "abc"), "");
    EXPECT_EQ(read("whole"), "abc");
    EXPECT_NE(writeWholeFile("/dev/full", "abc"), "");
}

TEST(inputScriptRange, mousePositionsBeyondSixteenBitsAreRefusedNamingTheLine) {
    // Exactly the signed 16-bit range, -32768 to 32767, is accepted; one step beyond, 32-bit
    // extremes and a 20-digit number are refused.
    const struct {
        const char* line;
        bool accepted;
    } cases[] = {
        {"mouse -32768 32767", true},
        {"mouse 32767 -32768", true},
        {"mouse 0 0", true},
        {"mouse -32769 0", false},
        {"mouse 0 32768", false},
        {"mouse 300 -2147483648", false},
        {"mouse 2147483647 0", false},
        {"mouse 99999999999999999999 0", false},
    };
    for (const auto& c : cases) {
        const std::string script = "0 mouse 1 1\n# a comment\n5 " + std::string(c.line) + "\n6 press left\n";
        if (c.accepted) {
            EXPECT_EQ(parseInputScript(script).size(), 3U) << c.line;
            continue;
        }
        try {
            parseInputScript(script);
            // Reached only when parsing did not throw.
            ADD_FAILURE() << c.line << " was accepted";
        } catch (const fatalError& error) {
            const std::string problem = error.what();
            // The message must begin with the line it names.
            EXPECT_EQ(problem.rfind("input script line 3: ", 0), 0U) << problem;
        }
    }
}

}  // namespace
}  // namespace komorebi::test
