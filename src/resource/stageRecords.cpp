// SPDX-License-Identifier: MIT
#include "resource/stageRecords.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "resource/keyedFile.h"
#include "resource/stagePack.h"

namespace komorebi {

namespace {

// Header line, passed both when reading and when updating the file.
constexpr const char* recordsHeader = "komorebi-records 1";
// A clear longer than an hour of play is no record anyone keeps.
constexpr int framesLimit = 60 * 60 * 60 * 24;

// Not owned here; null until setRecordStore is given a store.
recordStore* currentRecords = nullptr;

using recordMap = std::map<std::pair<std::string, int>, stageRecord>;

// Lines are "PACK.STAGE.blocks N", "PACK.STAGE.frames N" and "PACK.STAGE.medal 0|1".
std::optional<recordMap> recordsIn(const keyedValues& values, std::string& why) {
    // The key is split at its last two dots. "bonus.3.frames" gives pack "bonus", stage "3" and
    // field "frames". A key with fewer than two dots leaves pack empty, which validPackName
    // rejects. Any bad line rejects the whole set, not just that line.
    recordMap read;
    for (const auto& [key, value] : values) {
        const std::size_t last = key.rfind('.');
        const std::size_t middle = last == std::string::npos || last == 0 ? std::string::npos : key.rfind('.', last - 1);
        std::optional<int> stage;
        std::optional<int> number;
        std::string pack;
        std::string field;
        if (middle != std::string::npos) {
            pack = key.substr(0, middle);
            field = key.substr(last + 1);
            // The stage text is wrapped in a one-entry set under "s" so numberIn can check it
            // against 0 to maxStages - 1.
            stage = numberIn({{"s", key.substr(middle + 1, last - middle - 1)}}, "s", 0, stages::maxStages - 1);
            // A field other than these three leaves number empty, which rejects the file.
            if (field == "blocks") number = numberIn(values, key, 0, 999);
            if (field == "frames") number = numberIn(values, key, 1, framesLimit);
            if (field == "medal") number = numberIn(values, key, 0, 1);
        }
        if (!stages::validPackName(pack) || !stage || !number) {
            why = "has a line that makes no sense (" + key + ")";
            return std::nullopt;
        }
        // The first line seen for a stage creates its entry, and the later lines fill it in.
        stageRecord& record = read[{pack, *stage}];
        if (field == "blocks") record.blocks = *number;
        else if (field == "frames") record.frames = *number;
        else record.medal = *number != 0;
    }
    // A time or a medal without the clear it belongs to is not a record.
    for (const auto& [where, record] : read) {
        // Lines give blocks from 0 and frames from 1, so a negative value here is one that no line
        // set.
        if (record.blocks < 0 || record.frames < 0) {
            why = "has a stage with half a record (" + where.first + "." + std::to_string(where.second) + ")";
            return std::nullopt;
        }
    }
    return read;
}

// Empty when values parse. It is passed as the checker to readCheckedKeyedFile and
// updateKeyedFile.
std::string recordsProblem(const keyedValues& values) {
    std::string why;
    recordsIn(values, why);
    return why;
}

// Keeps the better of each figure on its own, so the best blocks and the best time may come from
// different clears. Example: {12, 900, false} and {10, 1200, true} give {10, 900, true}.
stageRecord better(const stageRecord& a, const stageRecord& b) {
    if (!a.cleared()) return b;
    if (!b.cleared()) return a;
    return {std::min(a.blocks, b.blocks), std::min(a.frames, b.frames), a.medal || b.medal};
}

}  // namespace

// A par of 0 means no par, and then no medal. A clear at exactly par earns one.
bool earnsMedal(const stageClear& clear, int par) { return !clear.hinted && par > 0 && clear.blocks <= par; }

stageRecord improvedBy(const stageRecord& record, const stageClear& clear, int par) {
    return better(record, {clear.blocks, clear.frames, earnsMedal(clear, par)});
}

recordStore* records() { return currentRecords; }
void setRecordStore(recordStore* store) { currentRecords = store; }

recordStore::recordStore(std::string folder) : folder_(std::move(folder)) {}

std::string recordStore::path() const {
    return folder_.empty() ? std::string() : (std::filesystem::path(folder_) / "records.txt").string();
}

// Clears first, so with no folder or an unreadable file the store holds no records.
void recordStore::load() {
    records_.clear();
    if (folder_.empty()) return;
    const keyedFileRead file = readCheckedKeyedFile(path(), recordsHeader, recordsProblem);
    std::string why;
    if (file.values) records_ = recordsIn(*file.values, why).value_or(recordMap{});
}

stageRecord recordStore::of(const std::string& pack, int stage) const {
    const auto found = records_.find({pack, stage});
    return found == records_.end() ? stageRecord{} : found->second;
}

// The lookup inserts an empty record for a stage not seen before. The file is written only when
// the record improved, and the return value says whether it did.
bool recordStore::addClear(const std::string& pack, int stage, const stageClear& clear, int par) {
    stageRecord& kept = records_[{pack, stage}];
    const stageRecord now = improvedBy(kept, clear, par);
    if (now == kept) return false;
    kept = now;
    save();
    return true;
}

void recordStore::save() {
    if (folder_.empty()) return;
    // The file on disk is merged into memory first, then every cleared record is written back.
    updateKeyedFile(path(), recordsHeader, recordsProblem, [this](const std::optional<keyedValues>& onDisk) {
        // Another running game may have done better meanwhile: each figure keeps the better.
        std::string why;
        if (onDisk) {
            // A file that does not parse as records adds nothing to the merge.
            for (const auto& [where, record] : recordsIn(*onDisk, why).value_or(recordMap{}))
                records_[where] = better(records_[where], record);
        }
        keyedValues values;
        for (const auto& [where, record] : records_) {
            // Skips entries that are not cleared, such as the empty ones addClear inserts.
            if (!record.cleared()) continue;
            const std::string key = where.first + "." + std::to_string(where.second) + ".";
            values[key + "blocks"] = std::to_string(record.blocks);
            values[key + "frames"] = std::to_string(record.frames);
            values[key + "medal"] = record.medal ? "1" : "0";
        }
        return values;
    });
}

}  // namespace komorebi
