// SPDX-License-Identifier: MIT
// Every directory, file and path name of the data folder.
#pragma once

namespace komorebi::names {

// Team logo.
inline constexpr const char* logoGraphDir = "data/graph/tmLogo";
// A bare file name with no folder; the graph folders here carry no trailing slash, which fits
// registerImage putting "/" between folder and file.
inline constexpr const char* logoWhiteBackground = "white_background.png";
inline constexpr const char* logoPlate = "team_logo_background.png";
// A whole path under data/, of the kind dataEdition::path takes, unlike the bare names beside it.
inline constexpr const char* logoSoundPath = "data/se/team_logo.mp3";

// Title.
inline constexpr const char* titleGraphDir = "data/graph/title";
inline constexpr const char* titleBackground = "title_background.png";
inline constexpr const char* titlePicture = "title.png";
inline constexpr const char* gameStartButton = "game_start.png";
inline constexpr const char* gameEndButton = "game_end.png";
inline constexpr const char* gameBonusButton = "game_bonus.png";  // only once the bonus pack is offered
inline constexpr const char* selectFrame = "select_frame.png";

// Play-through.
inline constexpr const char* bgDir = "data/graph/gamaMain/bg";
inline constexpr const char* playerDir = "data/graph/gamaMain/player";
inline constexpr const char* objectDir = "data/graph/gamaMain/object";
inline constexpr const char* pauseDir = "data/graph/gamaMain/pause";
inline constexpr const char* gameOverDir = "data/graph/gamaMain/gameover";
inline constexpr const char* etcDir = "data/graph/gamaMain/etc";
inline constexpr const char* commonEtcDir = "data/graph/etc";
inline constexpr const char* messageBoxFile = "message_box.png";
// Unlike the graph folders, this one ends in a slash, so a bare name such as calmMusic needs none
// added when joined to it.
inline constexpr const char* soundDir = "data/se/";
inline constexpr const char* calmMusic = "v5.mp3";
inline constexpr const char* tenseMusic = "n43.mp3";
inline constexpr const char* titleMusicPath = "data/se/title.mp3";
inline constexpr const char* gameOverMusicPath = "data/se/game_over.mp3";
inline constexpr const char* textDir = "data/text";
inline constexpr const char* stageFilePrefix = "map_";
inline constexpr const char* gimmickFilePrefix = "gimmick_";
// No extension, as endingTextPath has none.
inline constexpr const char* openingFile = "opening";

// Ending.
inline constexpr const char* endingGraphDir = "data/graph/ending";
inline constexpr const char* endingTextPath = "data/text/ending";

}  // namespace komorebi::names
