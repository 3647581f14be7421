// SPDX-License-Identifier: MIT
// What a hostile or careless user does to the files the game keeps and the
// packs it reads: writes through links, devices and names already taken,
// pack descriptions that are not files, pack names of every accepted shape,
// unreadable, broken and linked player files, two games saving at once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/fatalError.h"
#include "platform/files/fileCheck.h"
#include "platform/files/outputFile.h"
#include "resource/keyedFile.h"
#include "resource/playerFiles.h"
#include "resource/stagePack.h"

namespace komorebi::test {
namespace {

namespace fs = std::filesystem;

// Fixture giving each test its own fresh temporary folder under the system temp directory, with
// helpers that resolve, write, read and list names relative to it.
class attackTest : public ::testing::Test {
public:
    // mkdtemp replaces the trailing XXXXXX in place, so pattern itself becomes the created
    // folder's path; a null result stops the test before dir_ is set.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "komorebi-attack-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    // Owner permissions are added back first, without following links, because some tests strip
    // every permission from a file and remove_all could otherwise fail on it; errors are ignored
    // so a half-built folder is still removed.
    void TearDown() override {
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(dir_, ignored))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add | fs::perm_options::nofollow,
                            ignored);
        fs::remove_all(dir_, ignored);
    }
    // Joins name to the test folder; name may contain subfolders, as in "dots/p".
    std::string at(const std::string& name) const { return (dir_ / name).string(); }
    // Creates any missing parent folders, then writes bytes in binary mode, truncating an existing
    // file; if the name is a symlink, std::ofstream writes the file it points at.
    void write(const std::string& name, const std::string& bytes) const {
        fs::create_directories(fs::path(at(name)).parent_path());
        std::ofstream(at(name), std::ios::binary) << bytes;
    }
    // Reads the whole file as raw bytes; a missing or unreadable file yields an empty string
    // rather than an error.
    std::string read(const std::string& name) const {
        std::ifstream in(at(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Lists entry names of one folder, the test folder itself when folder is empty, sorted so
    // comparisons don't depend on directory order; links are listed under their own names,
    // dangling ones included.
    std::vector<std::string> names(const std::string& folder = "") const {
        std::vector<std::string> all;
        for (const auto& entry : fs::directory_iterator(dir_ / folder)) all.push_back(entry.path().filename().string());
        std::sort(all.begin(), all.end());
        return all;
    }
    // Absolute path of this test's temporary folder, set in SetUp.
    fs::path dir_;
};

// --- the one writer ---

struct writeCase {
    // Label shown through SCOPED_TRACE when a case fails.
    const char* name;
    std::function<void(attackTest&)> make;   // what is there before
    const char* target;                      // written "new"
    std::function<void(attackTest&)> check;  // what must be there after
};

// Each case starts from an emptied folder, builds its layout, writes "new" through writeWholeFile
// and then checks that links are still links, that the file they lead to holds the new text, and
// that no stray name appeared.
TEST_F(attackTest, theWriterFollowsLinksAndNeverUsesANameAlreadyThere) {
    const std::vector<writeCase> cases = {
        {"link_to_a_file_written_through",
         [](attackTest& t) {
             t.write("dots/p", "old");
             fs::create_symlink("dots/p", t.at("p"));
         },
         "p",
         [](attackTest& t) {
             // The link itself must survive: the write replaced the file behind it, not the link.
             EXPECT_TRUE(fs::is_symlink(t.at("p")));
             EXPECT_EQ(t.read("dots/p"), "new");
             // Only "p" remains in dots, so any temporary name used next to the target was renamed
             // or removed.
             EXPECT_EQ(t.names("dots"), std::vector<std::string>{"p"});
         }},
        {"chain_of_links_absolute_and_relative",
         [](attackTest& t) {
             t.write("a/b/p", "old");
             // l1 holds an absolute path and l2 a relative one resolved from the test folder; both
             // hops must be followed to reach a/b/p.
             fs::create_symlink(t.at("a/b/p"), t.at("a/l1"));
             fs::create_symlink("a/l1", t.at("l2"));
         },
         "l2",
         [](attackTest& t) {
             EXPECT_TRUE(fs::is_symlink(t.at("l2")));
             EXPECT_TRUE(fs::is_symlink(t.at("a/l1")));
             EXPECT_EQ(t.read("a/b/p"), "new");
         }},
        {"dangling_link_makes_the_file_it_names",
         [](attackTest& t) {
             fs::create_directory(t.at("dots"));
             // The link names a file that does not exist yet; the writer must create dots/p rather
             // than turn p into a regular file.
             fs::create_symlink("dots/p", t.at("p"));
         },
         "p",
         [](attackTest& t) {
             EXPECT_TRUE(fs::is_symlink(t.at("p")));
             EXPECT_EQ(t.read("dots/p"), "new");
         }},
        {"links_and_files_at_other_names_left_alone",
         [](attackTest& t) {
             // Names next to p are already taken, two of them by links to victim; the write must
             // touch none of them, so the listing afterward holds exactly these five names.
             t.write("victim", "victim");
             t.write("p.tmp", "mine");
             fs::create_symlink("victim", t.at("p.partial"));
             fs::create_symlink("victim", t.at(".p.tmp"));
         },
         "p",
         [](attackTest& t) {
             EXPECT_EQ(t.read("p"), "new");
             EXPECT_EQ(t.read("victim"), "victim");
             EXPECT_EQ(t.read("p.tmp"), "mine");
             EXPECT_EQ(t.names(), (std::vector<std::string>{".p.tmp", "p", "p.partial", "p.tmp", "victim"}));
         }},
        {"replaced_file_keeps_its_mode",
         [](attackTest& t) {
             t.write("p", "old");
             // Mode 0600 on the old file; the replacement must end with the same mode, masked with
             // perms::all to drop the type bits.
             fs::permissions(t.at("p"), fs::perms::owner_read | fs::perms::owner_write);
         },
         "p",
         [](attackTest& t) {
             EXPECT_EQ(t.read("p"), "new");
             EXPECT_EQ(fs::status(t.at("p")).permissions() & fs::perms::all,
                       fs::perms::owner_read | fs::perms::owner_write);
         }},
    };
    for (const writeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case's layout would disturb the next, so the folder is removed and made again
        // before every case.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.make(*this);
        // writeWholeFile returns an error text, empty on success.
        EXPECT_EQ(writeWholeFile(at(c.target), "new"), "");
        c.check(*this);
    }
}

// Device nodes are written where they are: the null device accepts the bytes, the full device
// fails with a message, and neither node nor the link to one is replaced by a regular file.
TEST_F(attackTest, aDeviceNodeIsWrittenAndNeverReplaced) {
    if (::geteuid() != 0) GTEST_SKIP() << "mknod needs root";
    // The null and full devices, made here: never a real /dev node.
    ASSERT_EQ(::mknod(at("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    ASSERT_EQ(::mknod(at("full").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
    fs::create_symlink("full", at("full-link"));
    EXPECT_EQ(writeWholeFile(at("null"), "plan"), "");
    // The message names the path and the cause in full.
    EXPECT_EQ(writeWholeFile(at("full"), "plan"), "cannot write " + at("full") + ": no space left on the device");
    // Through the link the write must fail too; only a non-empty error is required here.
    EXPECT_NE(writeWholeFile(at("full-link"), "plan"), "");
    // symlink_status looks at each node itself rather than at anything it might lead to.
    for (const char* name : {"null", "full"}) EXPECT_TRUE(fs::is_character_file(fs::symlink_status(at(name)))) << name;
    EXPECT_TRUE(fs::is_symlink(at("full-link")));
    // No temporary or leftover names are left next to the nodes.
    EXPECT_EQ(names(), (std::vector<std::string>{"full", "full-link", "null"}));
}

TEST_F(attackTest, aPipeWithAReaderIsWrittenInPlace) {
    ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);
    std::string got;
    // Opening the FIFO for reading blocks until a writer opens it, and the read runs until that
    // writer closes its end.
    std::thread reader([&] {
        std::ifstream in(at("pipe"), std::ios::binary);
        got.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    });
    // The writer opens without blocking: wait until the reader is there.
    outputFile out;
    // Up to 500 tries 10 ms apart, about five seconds, before the assertion below gives up.
    for (int tries = 0; tries < 500 && !out.open(at("pipe")); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(out.isOpen()) << out.error();
    // A pipe can't be replaced by a renamed file, so the output goes straight into it.
    EXPECT_TRUE(out.writesDirectly());
    out.write("through the pipe");
    // The reader only sees end of file once the output is committed and closed, so joining the
    // reader has to come after commit.
    EXPECT_TRUE(out.commit()) << out.error();
    reader.join();
    EXPECT_EQ(got, "through the pipe");
    // The pipe is still a pipe afterward.
    EXPECT_TRUE(fs::is_fifo(at("pipe")));
}

// Two files saved together: neither is replaced until both are complete.
TEST_F(attackTest, twoFilesAreRenamedOnlyWhenBothAreComplete) {
    write("map", "old map");
    write("gimmick", "old gimmick");
    // Two outputs open at once: finish completes each new copy without putting it in place, and
    // commit then puts it over the old file.
    outputFile map;
    outputFile gimmick;
    ASSERT_TRUE(map.open(at("map")));
    ASSERT_TRUE(gimmick.open(at("gimmick")));
    map.write("new map");
    gimmick.write("new gimmick");
    ASSERT_TRUE(map.finish());
    ASSERT_TRUE(gimmick.finish());
    // After both finish calls the old text is still what the name holds; the new bytes are
    // elsewhere until commit.
    EXPECT_EQ(read("map"), "old map") << "finished is not yet renamed";
    ASSERT_TRUE(map.commit());
    ASSERT_TRUE(gimmick.commit());
    EXPECT_EQ(read("map"), "new map");
    EXPECT_EQ(read("gimmick"), "new gimmick");
    // The two commits leave no temporary names behind.
    EXPECT_EQ(names(), (std::vector<std::string>{"gimmick", "map"}));
}

// --- the pack description: the checked reader, refused at once ---

TEST_F(attackTest, aPackDescriptionThatIsNotASmallFileIsRefusedAtOnce) {
    // Each case puts something other than a small regular file at data/bonus/pack, and readPack
    // must throw fatalError without blocking or reading it through.
    const struct {
        const char* name;
        std::function<void(const std::string& path)> make;
        // Text that must appear somewhere in the message after its common prefix.
        const char* reason;
    } cases[] = {
        {"fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "(a FIFO)"},
        {"dev_zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, "(a character device)"},
        {"sparse_1_gb", [](const std::string& p) { std::ofstream{p}; fs::resize_file(p, 1ULL << 30); }, "too large"},
        {"5000_bytes", [](const std::string& p) { std::ofstream{p} << std::string(5000, 'x'); }, "too large"},
        {"link_loop", [](const std::string& p) { fs::create_symlink(p, p); }, "too many symbolic links"},
        {"folder", [](const std::string& p) { fs::create_directory(p); }, "(a folder)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The data folder is rebuilt for each case so the previous case's FIFO, link loop or
        // folder is gone.
        fs::remove_all(dir_ / "data");
        fs::create_directories(dir_ / "data/bonus");
        // In the link_loop case the link names itself, which must be reported as too many symbolic
        // links rather than followed.
        c.make(at("data/bonus/pack"));
        // A FIFO with no writer would block an ordinary open, /dev/zero never ends, and a 1 GB
        // sparse file takes long to read, so the time of each refusal is measured.
        const auto start = std::chrono::steady_clock::now();
        try {
            stages::readPack(dir_.string(), "bonus");
            ADD_FAILURE() << "read";
        } catch (const fatalError& problem) {
            const std::string what = problem.what();
            // rfind at position 0 checks that the message begins with the pack path and fixed
            // wording ending in an opening parenthesis, where the reason follows.
            EXPECT_EQ(what.rfind("data/bonus/packが読み込めませんでした(", 0), 0U) << what;
            EXPECT_NE(what.find(c.reason), std::string::npos) << what;
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "never blocks, never reads it all";
    }
}

// --- pack names: one rule for the command line, the folders and the progress file ---

TEST_F(attackTest, everyAcceptedPackNameIsRemembered) {
    // The longest accepted name, exactly maxPackNameLength characters.
    const std::string longest(stages::maxPackNameLength, 'Z');
    // Mixed case, single letters and digits, underscores, dashes and a leading dash must all pass,
    // and every one must survive a save and a reload.
    const std::string accepted[] = {"main", "text", "bonus", "MyPack", "UPPER", "a", "0", "a_b-c", "-x", longest};
    for (const std::string& name : accepted) {
        SCOPED_TRACE(name);
        // packIdFromName turns a command-line name into an id, which must itself pass
        // validPackName.
        const std::string id = stages::packIdFromName(name);
        EXPECT_TRUE(stages::validPackName(id));
        {
            progressStore store(dir_.string());
            store.load();
            store.reachedStage(progressKeyOf(id), 7);
            store.reachedEnding(progressKeyOf(id));
        }
        progressStore again(dir_.string());
        testing::internal::CaptureStderr();
        again.load();
        // Any line the reader could not take back would show up as a complaint on stderr.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "read back without a complaint";
        // Both stage 7 and the ending flag survive the round trip.
        EXPECT_EQ(again.of(progressKeyOf(id)), (packProgress{7, true}));
        // Saving leaves only progress.txt, with no temporary or set-aside files.
        EXPECT_EQ(names(), std::vector<std::string>{"progress.txt"});
        // forget clears the saved progress so the next name is checked against a file holding
        // nothing else.
        again.forget();
    }
    // "text" and the main pack share one progress key.
    EXPECT_EQ(progressKeyOf("text"), mainPack);
    // Rejected names: one past the length limit, empty, with a dot, a path step, a space, and a
    // terminal escape sequence.
    for (const std::string& name : {std::string(stages::maxPackNameLength + 1, 'Z'), std::string(""),
                                    std::string("a.b"), std::string("../x"), std::string("a b"), std::string("\x1b[2J")}) {
        // escapedText keeps the raw escape byte out of the test's own output.
        SCOPED_TRACE(escapedText(name));
        EXPECT_FALSE(stages::validPackName(name));
        try {
            stages::packIdFromName(name);
            ADD_FAILURE() << "accepted";
        } catch (const fatalError& problem) {
            // The error message must not carry the raw escape byte, so printing it can't act on
            // the terminal.
            EXPECT_EQ(std::string(problem.what()).find('\x1b'), std::string::npos) << "shown escaped";
        }
    }
}

// --- the player's files ---

TEST_F(attackTest, stagesReachedAreCheckedAgainstThePackWhenUsed) {
    // Stage 9 for the main pack and 998 for a pack named ten; loading alone checks neither against
    // a pack, so nothing is printed.
    write("progress.txt", "komorebi-progress 1\nmain.ended 0\nmain.reached 9\nten.reached 998\n");
    progressStore store(dir_.string());
    testing::internal::CaptureStderr();
    store.load();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // reached is kept as read; the limit is applied in continueStage.
    EXPECT_EQ(store.of(mainPack).reached, 9) << "a main pack of ten stages";
    const struct {
        int count;
        int stage;
    } packs[] = {{10, 9}, {9, 8}, {3, 2}, {1, 0}, {20, 9}};
    for (const auto& p : packs) EXPECT_EQ(store.continueStage(mainPack, p.count), p.stage) << p.count;
    // 998 fits a pack of 999 stages and is returned unchanged.
    EXPECT_EQ(store.continueStage("ten", 999), 998);
    // A pack with no recorded progress continues from stage 0.
    EXPECT_EQ(store.continueStage("none", 5), 0);
    // Reloading the same store with a reached stage of 999 must print a warning containing "kept
    // as".
    write("progress.txt", "komorebi-progress 1\nmain.reached 999\n");
    testing::internal::CaptureStderr();
    store.load();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("kept as"), std::string::npos) << "beyond any pack";
}

// An unreadable progress or settings file must be reported on load, and once its store has saved,
// its bytes must be found unchanged under the .broken name.
TEST_F(attackTest, anUnreadableFileIsSetAsideNeverOverwritten) {
    // Root can read the file despite its permissions, so the case can't arise.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads a file without read permission";
    const std::string kept = "komorebi-progress 1\nmain.ended 1\nmain.reached 8\n";
    for (const char* file : {"progress.txt", "settings.txt"}) {
        SCOPED_TRACE(file);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The same progress text serves for both files; only its bytes matter, since it is never
        // read.
        write(file, kept);
        // perms::none removes every permission bit, so opening for reading fails with permission
        // denied.
        fs::permissions(at(file), fs::perms::none);
        progressStore progress(dir_.string());
        settingsStore settings(dir_.string());
        testing::internal::CaptureStderr();
        progress.load();
        settings.load();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("permission denied"), std::string::npos) << said;
        // Each store saves once after its failed load.
        progress.reachedStage(mainPack, 1);
        playerSettings quiet;
        quiet.muted = true;
        settings.set(quiet);
        const std::string broken = std::string(file) + ".broken";
        // The set-aside copy still has no permissions, so read permission is given back before
        // comparing.
        fs::permissions(at(broken), fs::perms::owner_read);
        EXPECT_EQ(read(broken), kept);
    }
}

// A folder at progress.txt is reported as left as it is, kept with its contents, and the store
// still holds the progress in memory.
TEST_F(attackTest, whatCannotBeSetAsideIsLeftAloneAndNeverWritten) {
    fs::create_directory(at("progress.txt"));
    write("progress.txt/mine", "mine");
    progressStore store(dir_.string());
    testing::internal::CaptureStderr();
    store.load();
    // The save can't replace a folder, but the stage is recorded in the store regardless.
    store.reachedStage(mainPack, 3);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("left as it is"), std::string::npos) << said;
    EXPECT_TRUE(fs::is_directory(at("progress.txt")));
    EXPECT_EQ(read("progress.txt/mine"), "mine");
    EXPECT_EQ(store.of(mainPack).reached, 3) << "the game goes on";
}

// progress.txt.broken, broken-2 through broken-999 and a dangling link at broken-1000 are all
// taken, so the junk file must go to broken-1001 and every earlier name keep what it held.
TEST_F(attackTest, aBrokenNameIsNeverReused) {
    write("progress.txt.broken", "first");
    for (int n = 2; n <= 999; ++n) write("progress.txt.broken-" + std::to_string(n), std::to_string(n));
    fs::create_symlink("nowhere", at("progress.txt.broken-1000"));  // a dangling link takes a name too
    write("progress.txt", "junk");
    progressStore store(dir_.string());
    testing::internal::CaptureStderr();
    store.load();
    const std::string said = testing::internal::GetCapturedStderr();
    // The message names the place the file was moved to.
    EXPECT_NE(said.find("progress.txt.broken-1001"), std::string::npos) << said;
    EXPECT_EQ(read("progress.txt.broken-1001"), "junk");
    EXPECT_EQ(read("progress.txt.broken-999"), "999");
    EXPECT_EQ(read("progress.txt.broken"), "first");
    // The dangling link was neither followed nor replaced.
    EXPECT_TRUE(fs::is_symlink(at("progress.txt.broken-1000")));
}

// progress.txt in user is a relative link into dots; loads and saves go through it, a broken file
// is set aside next to the real file, and forget empties the real file.
TEST_F(attackTest, aLinkedFileStaysALink) {
    write("dots/progress.txt", "komorebi-progress 1\nmain.ended 0\nmain.reached 2\n");
    fs::create_directory(at("user"));
    fs::create_symlink("../dots/progress.txt", at("user/progress.txt"));
    progressStore store(at("user"));
    store.load();
    EXPECT_EQ(store.of(mainPack).reached, 2);
    store.reachedStage(mainPack, 5);
    EXPECT_TRUE(fs::is_symlink(at("user/progress.txt")));
    // The save rewrote the whole file: header, ended flag and the new stage 5, in that order.
    EXPECT_EQ(read("dots/progress.txt"), "komorebi-progress 1\nmain.ended 0\nmain.reached 5\n");
    // Broken, it is set aside where it is; the link is kept and the next save goes through it.
    write("dots/progress.txt", "junk\n");
    testing::internal::CaptureStderr();
    store.load();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(read("dots/progress.txt.broken"), "junk\n");
    store.reachedStage(mainPack, 1);
    EXPECT_TRUE(fs::is_symlink(at("user/progress.txt")));
    EXPECT_EQ(read("dots/progress.txt"), "komorebi-progress 1\nmain.ended 0\nmain.reached 1\n");
    // Forgetting empties the file it names and keeps the link.
    store.forget();
    EXPECT_TRUE(fs::is_symlink(at("user/progress.txt")));
    // Emptied means only the header line is left.
    EXPECT_EQ(read("dots/progress.txt"), "komorebi-progress 1\n");
    store.load();
    // An emptied file gives nothing to continue from.
    EXPECT_FALSE(store.canContinue());
}

// Two stores on one folder save in turns; each save must merge with what the other already saved
// rather than overwrite it with the copy it loaded.
TEST_F(attackTest, twoGamesSavingLoseNothingOfEachOther) {
    progressStore first(dir_.string());
    progressStore second(dir_.string());
    first.load();
    second.load();
    first.reachedStage(mainPack, 4);
    second.reachedStage("bonus", 6);
    second.reachedEnding(mainPack);
    // first loaded before second saved, yet the final file must hold second's bonus stage and main
    // ending together with first's stage 5.
    first.reachedStage(mainPack, 5);
    progressStore after(dir_.string());
    after.load();
    EXPECT_EQ(after.of(mainPack), (packProgress{5, true}));
    EXPECT_EQ(after.of("bonus"), (packProgress{6, false}));

    // Settings follow the same rule field by field across the two stores.
    settingsStore one(dir_.string());
    settingsStore other(dir_.string());
    one.load();
    other.load();
    playerSettings louder = one.get();
    louder.musicVolume = 30;
    one.set(louder);
    playerSettings english = other.get();
    english.lang = language::english;
    english.windowWidth = 1280;
    english.windowHeight = 960;
    other.set(english);
    playerSettings muted = one.get();
    muted.muted = true;
    one.set(muted);
    // The reloaded settings must hold every field either store changed: volume 30 and muted from
    // one, English and a 1280 by 960 window from other.
    settingsStore both(dir_.string());
    both.load();
    playerSettings expected;
    expected.musicVolume = 30;
    expected.muted = true;
    expected.lang = language::english;
    expected.windowWidth = 1280;
    expected.windowHeight = 960;
    EXPECT_EQ(both.get(), expected);
}

// Saves from many threads at once, each through a store of its own, as many games would.
TEST_F(attackTest, savesAtOnceUnderTheLockLoseNothing) {
    // Eight threads, each with a store of its own, save stages 1 to 20 of a pack of their own;
    // every pack must end at 20.
    std::vector<std::thread> games;
    for (int n = 0; n < 8; ++n) {
        games.emplace_back([this, n] {
            progressStore store(dir_.string());
            store.load();
            // 160 saves in all, each reading, changing and rewriting the same progress.txt.
            for (int stage = 1; stage <= 20; ++stage) store.reachedStage("pack" + std::to_string(n), stage);
        });
    }
    for (std::thread& game : games) game.join();
    progressStore after(dir_.string());
    after.load();
    for (int n = 0; n < 8; ++n) EXPECT_EQ(after.of("pack" + std::to_string(n)).reached, 20) << n;
    // Nothing but progress.txt is left once all threads are done.
    EXPECT_EQ(names(), std::vector<std::string>{"progress.txt"});
}

}  // namespace
}  // namespace komorebi::test
