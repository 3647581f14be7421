// SPDX-License-Identifier: MIT
#include "app/commandLine.h"

#include "app/optionParser.h"

namespace komorebi {

namespace {

// One row describes an option in full: the parser uses its name and argument, and the usage text
// uses its name, argument and both help strings.
struct optionEntry {
    const char* name;
    // When this is non-null, the option takes a value. That value is passed to apply and shown
    // after the name in the usage text.
    const char* argument;  // null for a flag
    const char* helpJa;
    const char* helpEn;
    // Stores the option; returns an error text, or empty.
    std::string (*apply)(commandLine&, const std::string&);
};

// The table is built once, on first call, and shared by parseCommandLine and usageText. The
// options' order here is the order they appear in the help.
const std::vector<optionEntry>& options() {
    static const std::vector<optionEntry> table = {
        {"--help", nullptr, "この説明を表示して終了する", "print this help and exit",
         [](commandLine& c, const std::string&) { c.help = true; return std::string(); }},
        {"--version", nullptr, "版数を表示して終了する", "print the version and exit",
         [](commandLine& c, const std::string&) { c.version = true; return std::string(); }},
        {"--fullscreen", nullptr, "全画面で始める", "start in fullscreen",
         [](commandLine& c, const std::string&) { c.fullscreen = true; return std::string(); }},
        {"--window", nullptr, "ウィンドウで始める", "start in a window",
         [](commandLine& c, const std::string&) { c.fullscreen = false; return std::string(); }},
        {"--mute", nullptr, "音を消して始める (M キーで切り替え)", "start muted (the M key toggles)",
         [](commandLine& c, const std::string&) { c.mute = true; return std::string(); }},
        {"--data", "DIR", "DIR/data のデータで遊ぶ", "play with the data in DIR/data",
         [](commandLine& c, const std::string& value) {
             // The value is stored even when it is empty, and the empty case still returns an
             // error text.
             c.dataDirectory = value;
             return value.empty() ? std::string("--data needs a folder") : std::string();
         }},
        {"--reset-progress", nullptr, "進み具合を忘れてから始める", "forget the progress, then start",
         [](commandLine& c, const std::string&) { c.resetProgress = true; return std::string(); }},
        {"--lang", "ja|en", "表示の言語", "the language shown",
         [](commandLine& c, const std::string& value) {
             c.lang = parseLanguage(value);
             // The stored lang is tested directly as a condition, so a value other than ja or en
             // leaves it false and yields the error text.
             return c.lang ? std::string() : "--lang must be ja or en, not '" + value + "'";
         }},
        {"--pack", "NAME", "「はじめから」で遊ぶステージ: main か bonus",
         "the stages the start item plays: main or bonus",
         [](commandLine& c, const std::string& value) {
             c.pack = value;
             return value.empty() ? std::string("--pack needs NAME") : std::string();
         }},
    };
    return table;
}

}  // namespace

commandLineResult parseCommandLine(const std::vector<std::string>& arguments) {
    commandLineResult result;
    std::vector<option> parsed;
    for (const optionEntry& entry : options()) {
        // Each entry's apply is wrapped in a closure bound to this result. The closures in parsed
        // refer to result by reference, so they must not be used after this function returns.
        parsed.push_back({entry.name, entry.argument,
                          [&result, apply = entry.apply](const std::string& value) { return apply(result.options, value); }});
    }
    // An empty error means every argument was accepted. The options are filled in by the apply
    // calls made during parsing.
    result.error = parseOptions(arguments, parsed);
    return result;
}

std::string usageText(language which) {
    const bool ja = which == language::japanese;
    std::string text = ja ? "使い方: komorebi [オプション]\n"
                            "すすめ！コモレビ: 横スクロールのパズルゲーム。\n"
                          : "Usage: komorebi [OPTION]...\n"
                            "Susume! Komorebi, a side-scrolling puzzle game.\n";
    for (const optionEntry& entry : options()) {
        std::string left = std::string("  ") + entry.name;
        if (entry.argument != nullptr) left += std::string(" ") + entry.argument;
        // Pads "  name ARG" to 22 columns so the help texts line up; a longer name gets one space
        // instead. For example, "  --reset-progress" has 18 characters and gets 4 spaces.
        if (left.size() < 22) left.resize(22, ' ');
        else left += ' ';
        text += left + (ja ? entry.helpJa : entry.helpEn) + "\n";
    }
    // These notes follow the option list and are the same for every entry, in the chosen language.
    text += ja ? "遊びながら: スペースか Esc で一時停止、F を押している間は早送り、M で消音。\n"
                 "データ: --data、KOMOREBI_DATA、インストール先のデータの順に探す。\n"
               : "While playing: space or Esc pauses, F held fast-forwards, M toggles mute.\n"
                 "Data: --data, else KOMOREBI_DATA, else the installed data.\n";
    return text;
}

}  // namespace komorebi
