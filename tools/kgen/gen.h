// The generator of the default game data: each part writes its files under
// the DATA folder given (which it may assume exists). Each returns false
// after printing what went wrong.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

bool GenerateImages(const std::string& dataDir);
bool GenerateMaps(const std::string& dataDir);
bool GenerateScripts(const std::string& dataDir);
bool GenerateMessages(const std::string& dataDir);
bool GenerateSounds(const std::string& dataDir);
bool GenerateMusic(const std::string& dataDir);

// Writes bytes scrambled (true) or plain, creating the parent folders.
bool WriteDataFile(const std::string& path, const std::vector<uint8_t>& bytes, bool scrambled);

// The lines of a message text written in UTF-8 with '|' between its lines,
// each in Shift-JIS (CP932); false when a character has no Shift-JIS form.
bool MessageLines(std::string_view utf8, std::vector<std::string>& lines);
