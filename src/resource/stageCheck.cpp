// SPDX-License-Identifier: MIT
#include "resource/stageCheck.h"

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <utility>

#include "platform/files/fileCheck.h"
#include "resource/stageFiles.h"
#include "resource/stageList.h"

namespace komorebi {
namespace {

namespace fs = std::filesystem;

// Tied to the stage reader's longest line, so lineTooLong is reported at the length where, as its
// message says, the game splits a line.
constexpr std::size_t maxLineBytes = longestStageLine;
constexpr int minColumns = 20;              // the view is 640 pixels wide
constexpr int advisedColumns = 60;
constexpr int screenRows = 15;  // rows 0 to 14 fill the screen
constexpr int drawnRows = 16;   // row 15 lies below it, later rows are never drawn
// Codes above this stay in the grid as read, but each one draws a warning that the game treats it
// as empty.
constexpr int lastCode = 13;

namespace code {
constexpr int ground1 = 1;
constexpr int signStart = 5;
constexpr int signCenter = 6;
constexpr int speedUp = 8;
constexpr int meteo = 9;
constexpr int switchCell = 12;
constexpr int trap = 13;
}  // namespace code

using problemList = std::vector<stageFinding>;
using grid = std::vector<std::vector<int>>;

// The rows as the game would read them, with the file line of each row (they
// differ only after an empty line, which is reported on its own).
struct stageRows {
    // One inner vector for each non-empty line; rows may differ in length, and readGrid reports
    // that against row 0.
    grid cells;
    std::vector<int> lines;
    int lineOf(int row) const { return lines[static_cast<std::size_t>(row)]; }
};

struct textLine {
    int number = 0;  // from 1
    std::string text;
};

// Solid means something that can stand under a sign, codes 1 and 8; gimmicks are the centre sign
// and codes 9 to 13, the cells that make objects.
bool isSolid(int value) { return value == code::ground1 || value == code::speedUp; }
bool isGimmick(int value) { return value == code::signCenter || (value >= code::meteo && value <= code::trap); }

std::string lineName(const std::string& file, int line) { return file + ": line " + std::to_string(line); }

std::string cellName(const std::string& file, const stageRows& stage, int row, int column) {
    return lineName(file, stage.lineOf(row)) + " (row " + std::to_string(row) + "), column " + std::to_string(column);
}

void add(problemList& problems, findingCode code, std::string place, std::string message, int column = -1,
         int row = -1) {
    problems.push_back(stageFinding{code, std::move(place), column, row, std::move(message)});
}

// A finding about one cell of the grid.
void addAtCell(problemList& problems, findingCode code, const std::string& file, const stageRows& stage, int row,
               int column, std::string message) {
    add(problems, code, cellName(file, stage, row, column), std::move(message), column, row);
}

// A field the game reads as the number it shows: digits only, nothing around them.
std::optional<int> plainNumber(const std::string& field) {
    // Nine digits at most keeps stoi within int; signs and blanks are refused, but leading zeros
    // are accepted, so "007" reads as 7.
    if (field.empty() || field.size() > 9) return std::nullopt;
    for (const char c : field) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    return std::stoi(field);
}

// Splits the way the record reader does: "a,,b" gives three fields, and a trailing comma gives a
// trailing empty field.
std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t comma = line.find(','); comma != std::string::npos; comma = line.find(',', start)) {
        fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
    fields.push_back(line.substr(start));
    return fields;
}

std::vector<textLine> splitLines(const std::string& file, const std::string& bytes, problemList& problems);

// Reads the file as the record reader does: lines end in CR LF, none is empty.
// Every byte of a stage file is an ASCII digit or a comma, so anything outside
// ASCII is reported too. Returns nothing when the file is missing.
std::optional<std::vector<textLine>> readLines(const std::string& root, const std::string& file,
                                               problemList& problems) {
    std::string bytes;
    std::string problem;
    if (!readCheckedFile((fs::path(root) / file).string(), textFileLimit, bytes, problem)) {
        // A missing file is told apart from other failures by matching the problem text that
        // readCheckedFile gives for ENOENT.
        if (problem == describeErrno(ENOENT)) add(problems, findingCode::missing, file, "missing");
        else add(problems, findingCode::unreadable, file, "cannot be read: " + problem);
        return std::nullopt;
    }
    return splitLines(file, bytes, problems);
}

std::vector<textLine> splitLines(const std::string& file, const std::string& bytes, problemList& problems) {
    std::vector<textLine> lines;
    std::size_t start = 0;
    // Lines are the pieces between CR LF pairs: a final CR LF adds no empty line, an empty file
    // gives none, and a bare LF stays inside its line, so "1\n2\r\n" is one line with a
    // bareLineFeed finding.
    for (int number = 1; start < bytes.size(); ++number) {
        std::size_t end = bytes.find("\r\n", start);
        const bool ended = end != std::string::npos;
        if (!ended) end = bytes.size();
        textLine line{number, bytes.substr(start, end - start)};
        const std::string where = lineName(file, number);
        if (line.text.empty()) add(problems, findingCode::emptyLine, where, "empty line (the game stops reading there)");
        if (!ended) add(problems, findingCode::noLineEnd, where, "does not end in CR LF");
        if (line.text.find('\n') != std::string::npos)
            add(problems, findingCode::bareLineFeed, where, "line feed without carriage return");
        if (line.text.find('\r') != std::string::npos)
            add(problems, findingCode::bareCarriageReturn, where, "carriage return without line feed");
        if (line.text.size() > maxLineBytes)
            add(problems, findingCode::lineTooLong, where,
                "longer than " + std::to_string(maxLineBytes) + " bytes (the game splits it)");
        for (std::size_t i = 0; i < line.text.size(); ++i) {
            // Only the first non-ASCII byte of a line is reported, by its 1-based position.
            if (static_cast<unsigned char>(line.text[i]) >= 0x80) {
                add(problems, findingCode::notAscii, where, "byte " + std::to_string(i + 1) + " is not ASCII");
                break;
            }
        }
        lines.push_back(std::move(line));
        // Skips both bytes of CR LF; on an unended last line, end is bytes.size(), which ends the
        // loop.
        start = ended ? end + 2 : end;
    }
    return lines;
}

stageRows readGrid(const std::string& file, const std::vector<textLine>& lines, problemList& problems) {
    stageRows stage;
    grid& cells = stage.cells;
    for (const textLine& line : lines) {
        if (line.text.empty()) continue;  // already reported
        // Rows count only non-empty lines, so the row number and the file line part after an empty
        // line.
        const int row = static_cast<int>(cells.size());
        stage.lines.push_back(line.number);
        std::vector<int>& out = cells.emplace_back();
        const std::vector<std::string> fields = splitFields(line.text);
        for (std::size_t c = 0; c < fields.size(); ++c) {
            const int column = static_cast<int>(c);
            const std::optional<int> value = plainNumber(fields[c]);
            if (!value) {
                addAtCell(problems, findingCode::notACellCode, file, stage, row, column,
                          "'" + fields[c] + "' is not a cell code");
                // A bad field still takes its place as 0, so the columns after it keep their
                // positions.
                out.push_back(0);
                continue;
            }
            if (*value > lastCode)
                addAtCell(problems, findingCode::meaninglessCode, file, stage, row, column,
                          "code " + std::to_string(*value) + " means nothing to the game (it is empty)");
            out.push_back(*value);
        }
        // Each row is measured only against row 0: with 60 cells in row 0, a row of 59 gives "59
        // cells, row 0 has 60".
        if (row > 0 && out.size() != cells[0].size())
            add(problems, findingCode::rowLength, lineName(file, line.number),
                std::to_string(out.size()) + " cells, row 0 has " + std::to_string(cells[0].size()));
    }
    return stage;
}

// Outside the grid, or past the end of a short row, the fallback comes back, so ragged rows never
// index out of range.
int cellOr(const grid& cells, int row, int column, int fallback) {
    if (row < 0 || column < 0 || row >= static_cast<int>(cells.size())) return fallback;
    const auto& line = cells[static_cast<std::size_t>(row)];
    return column < static_cast<int>(line.size()) ? line[static_cast<std::size_t>(column)] : fallback;
}

void checkShape(const std::string& file, const grid& cells, problemList& problems) {
    if (cells.empty()) {
        add(problems, findingCode::noRows, file, "no rows");
        return;
    }
    // The width is taken from row 0, and the two width findings exclude each other: 15 columns
    // gives tooNarrow, 40 gives narrow, and 60 or more gives neither.
    const int columns = static_cast<int>(cells[0].size());
    if (columns < minColumns) {
        add(problems, findingCode::tooNarrow, lineName(file, 1),
            std::to_string(columns) + " columns; a stage needs at least " + std::to_string(minColumns) +
                " (the screen's width)");
    } else if (columns < advisedColumns) {
        add(problems, findingCode::narrow, lineName(file, 1),
            std::to_string(columns) + " columns; stages are meant to be at least " + std::to_string(advisedColumns) +
                " wide");
    }
    const int rows = static_cast<int>(cells.size());
    // Exactly 16 rows draws in full, with the last row below the screen; 14 or fewer rows gives
    // fewRows, and 17 or more gives hiddenRows.
    if (rows < screenRows)
        add(problems, findingCode::fewRows, file,
            std::to_string(rows) + " rows; the screen shows " + std::to_string(screenRows));
    if (rows > drawnRows)
        add(problems, findingCode::hiddenRows, file,
            std::to_string(rows) + " rows; rows " + std::to_string(drawnRows) + " and later are never drawn");
}

// The game looks for the start sign from the bottom row up to row 1, leaving
// out each row's last column, and stands her on the cell below it.
void checkSigns(const std::string& file, const stageRows& stage, problemList& problems) {
    const grid& cells = stage.cells;
    const int rows = static_cast<int>(cells.size());
    // columns is row 0's width, but each row is walked to its own length, so cells of a longer row
    // past that width count as not scanned.
    const int columns = cells.empty() ? 0 : static_cast<int>(cells[0].size());
    std::vector<std::pair<int, int>> starts;
    for (int r = 0; r < rows; ++r) {
        const int length = static_cast<int>(cells[static_cast<std::size_t>(r)].size());
        for (int c = 0; c < length; ++c) {
            const int value = cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            if (value == code::signStart) starts.emplace_back(r, c);
            // Matches the game's search: every row but the last, and every column before row 0's
            // last one.
            const bool scanned = r < rows - 1 && c < columns - 1;
            if (isGimmick(value) && !scanned)
                addAtCell(problems, findingCode::inertGimmick, file, stage, r, c,
                          "code " + std::to_string(value) + " in the last row or column makes no object");
            // The cell below is read through cellOr with 0 as fallback, so a sign with no cell
            // under it in a short row counts as standing on nothing.
            if (value == code::signCenter && scanned && !isSolid(cellOr(cells, r + 1, c, 0)))
                addAtCell(problems, findingCode::centreSignInAir, file, stage, r, c,
                          "the centre sign has no solid ground under it; she restarts there");
        }
    }
    if (starts.empty()) {
        add(problems, findingCode::noStartSign, file, "no start sign (code 5)");
        return;
    }
    // With starts at column 3, row 10 and column 40, row 12, the message lists " (3,10) (40,12)",
    // and no sign is checked further.
    if (starts.size() > 1) {
        std::string where;
        for (const auto& [r, c] : starts) where += " (" + std::to_string(c) + "," + std::to_string(r) + ")";
        add(problems, findingCode::startSigns, file,
            std::to_string(starts.size()) + " start signs, at (column,row)" + where + "; a stage has one");
        return;
    }
    const auto [r, c] = starts.front();
    const int length = static_cast<int>(cells[static_cast<std::size_t>(r)].size());
    // The last column is judged here by the sign's own row; a sign in the bottom row passes this
    // test and then fails the ground check, because the cell below lies outside the grid.
    if (r == 0 || c == length - 1) {
        addAtCell(problems, findingCode::startSignUnseen, file, stage, r, c,
                  "the game never looks for the start sign in row 0 or in the last column");
        return;
    }
    if (!isSolid(cellOr(cells, r + 1, c, 0)))
        addAtCell(problems, findingCode::startSignInAir, file, stage, r, c,
                  "no solid ground (code 1 or 8) under the start sign");
}

// Switch columns as the game finds them: built from every row but the last and
// every column but the last.
std::map<int, bool> switchColumns(const grid& cells) {
    std::map<int, bool> found;
    const int rows = static_cast<int>(cells.size());
    const int columns = cells.empty() ? 0 : static_cast<int>(cells[0].size());
    // The map serves as a set of column numbers, and every value in it is true.
    for (int r = 0; r + 1 < rows; ++r) {
        for (int c = 0; c + 1 < columns; ++c) {
            if (cellOr(cells, r, c, 0) == code::switchCell) found[c] = true;
        }
    }
    return found;
}

void checkGimmicks(const std::string& file, const std::vector<textLine>& lines, const grid& cells,
                   problemList& problems) {
    const std::map<int, bool> switches = switchColumns(cells);
    const int rows = static_cast<int>(cells.size());
    const int columns = cells.empty() ? 0 : static_cast<int>(cells[0].size());
    for (const textLine& line : lines) {
        if (line.text.empty()) continue;  // already reported
        const std::string where = lineName(file, line.number);
        const std::vector<std::string> fields = splitFields(line.text);
        // A line with any count other than four fields gets no further checks.
        if (fields.size() != 4) {
            add(problems, findingCode::fieldCount, where,
                std::to_string(fields.size()) + " fields; an action is switchColumn,value,column,row");
            continue;
        }
        static const char* const fieldNames[] = {"switch column", "value", "column", "row"};
        std::optional<int> numbers[4];
        bool numeric = true;
        // All four fields are checked, so each bad one is reported before any range check runs.
        for (int i = 0; i < 4; ++i) {
            numbers[i] = plainNumber(fields[static_cast<std::size_t>(i)]);
            if (!numbers[i]) {
                add(problems, findingCode::notANumber, where + ", field " + std::to_string(i + 1),
                    std::string(fieldNames[i]) + " '" + fields[static_cast<std::size_t>(i)] + "' is not a number");
                numeric = false;
            }
        }
        // Checks against the map are skipped when any field is not a number, or when the map gave
        // no rows, including when it is missing.
        if (!numeric || cells.empty()) continue;
        const std::string& name = fields[0];
        // plainNumber reads "012" as 12, so a leading zero is caught from the text itself before
        // the column lookup, and the finding says such a name never matches.
        if (name.size() > 1 && name[0] == '0') {
            add(problems, findingCode::switchNeverMatches, where + ", field 1",
                "switch column '" + name + "' never matches; write it as " + std::to_string(*numbers[0]));
        } else if (switches.count(*numbers[0]) == 0) {
            add(problems, findingCode::noSwitch, where + ", field 1", "no switch (code 12) in column " + name);
        }
        if (*numbers[1] > lastCode)
            add(problems, findingCode::meaninglessValue, where + ", field 2",
                "value " + fields[1] + " means nothing to the game (it is empty)");
        // Negative numbers cannot reach this point because plainNumber refuses the sign; the width
        // is row 0's, so on a grid of 60 columns and 15 rows, "12,1,60,3" lies outside.
        if (*numbers[2] >= columns || *numbers[3] >= rows)
            add(problems, findingCode::outsideGrid, where,
                "cell (" + fields[2] + "," + fields[3] + ") lies outside the grid of " + std::to_string(columns) +
                    " columns and " + std::to_string(rows) + " rows");
    }
}


// Both files of a stage, either of them missing (nullopt).
problemList checkStageLines(int stage, const std::optional<std::vector<textLine>>& mapLines,
                            const std::optional<std::vector<textLine>>& gimmickLines, problemList problems) {
    const std::string mapFile = stages::mapPath(stage);
    const std::string gimmickFile = stages::gimmickPath(stage);
    // Stays empty when the map is missing, which leaves the gimmick check with only field format.
    stageRows stageGrid;
    if (mapLines) {
        stageGrid = readGrid(mapFile, *mapLines, problems);
        checkShape(mapFile, stageGrid.cells, problems);
        // checkShape already reports a grid with no rows, so checkSigns runs only when there is at
        // least one row.
        if (!stageGrid.cells.empty()) checkSigns(mapFile, stageGrid, problems);
    }
    if (gimmickLines) checkGimmicks(gimmickFile, *gimmickLines, stageGrid.cells, problems);
    return problems;
}

}  // namespace

std::vector<stageFinding> checkStage(const std::string& root, int stage) {
    problemList problems;
    // Both files are read before any check, so the read findings, map first and then gimmick, lead
    // the list.
    const auto mapLines = readLines(root, stages::mapPath(stage), problems);
    const auto gimmickLines = readLines(root, stages::gimmickPath(stage), problems);
    return checkStageLines(stage, mapLines, gimmickLines, std::move(problems));
}

std::vector<stageFinding> checkStageText(int stage, const std::string& mapBytes, const std::string& gimmickBytes) {
    problemList problems;
    // Bytes given directly are never missing; empty map bytes give no lines and so a noRows
    // finding.
    const auto mapLines = splitLines(stages::mapPath(stage), mapBytes, problems);
    const auto gimmickLines = splitLines(stages::gimmickPath(stage), gimmickBytes, problems);
    return checkStageLines(stage, mapLines, gimmickLines, std::move(problems));
}

std::vector<stageFinding> checkStageFiles(const std::string& root) {
    problemList problems;
    // Findings are joined in stage order, from 0 up to stages::count() minus one.
    for (int stage = 0; stage < stages::count(); ++stage) {
        const problemList one = checkStage(root, stage);
        problems.insert(problems.end(), one.begin(), one.end());
    }
    return problems;
}

// Seven codes are warnings; every other code falls to the default and counts as an error.
bool isWarning(findingCode code) {
    switch (code) {
        case findingCode::meaninglessCode:
        case findingCode::narrow:
        case findingCode::fewRows:
        case findingCode::hiddenRows:
        case findingCode::inertGimmick:
        case findingCode::centreSignInAir:
        case findingCode::meaninglessValue: return true;
        default: return false;
    }
}

std::string stageFinding::text() const { return place + (warning() ? ": warning: " : ": ") + message; }

}  // namespace komorebi
