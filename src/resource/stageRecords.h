// SPDX-License-Identifier: MIT
// The player's best clears, per pack and stage: the fewest blocks, the
// shortest time, and the medal of a clear at par made without a hint. Kept
// in records.txt beside the progress, merged and locked as the progress is.
#pragma once

#include <map>
#include <string>
#include <utility>

namespace komorebi {

struct stageRecord {
    int blocks = -1;  // fewest blocks of a clear; -1: never cleared
    int frames = -1;  // shortest clear, in frames of play (60 a second)
    bool medal = false;
    bool cleared() const { return blocks >= 0; }
    bool operator==(const stageRecord&) const = default;
};

// One clear as practice reports it.
struct stageClear {
    int blocks = 0;
    int frames = 0;
    bool hinted = false;  // a hint was asked for during the attempt
};

// A medal is earned by a clear at par (or under it, should the par be beaten)
// that no hint helped; a stage without a par gives none.
bool earnsMedal(const stageClear& clear, int par);

// What a record becomes after a clear: each figure the better of the two.
stageRecord improvedBy(const stageRecord& record, const stageClear& clear, int par);

class recordStore {
public:
    // folder empty: kept in memory only.
    explicit recordStore(std::string folder = {});
    // Reads the file; a broken one is set aside as a broken progress file is.
    void load();

    stageRecord of(const std::string& pack, int stage) const;
    // Keeps a clear; the file is written (merged with what is on disk) only
    // when it betters what was kept. True when it did.
    bool addClear(const std::string& pack, int stage, const stageClear& clear, int par);

    std::string path() const;
    // The player's folder the records live in; empty when kept in memory only.
    const std::string& folder() const { return folder_; }

private:
    void save();
    std::string folder_;
    std::map<std::pair<std::string, int>, stageRecord> records_;
};

// The store the running game uses; null when none is installed.
recordStore* records();
void setRecordStore(recordStore* store);  // non-owning

}  // namespace komorebi
