// The generator of the default game data: each part writes its files under
// the DATA folder given (which it may assume exists). Each returns false
// after printing what went wrong.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

bool GenerateImages(const std::string& dataDir);
bool GenerateMaps(const std::string& dataDir);
bool GenerateScripts(const std::string& dataDir);
bool GenerateMessages(const std::string& dataDir);
bool GenerateSounds(const std::string& dataDir);
bool GenerateMusic(const std::string& dataDir);

// Writes bytes scrambled (true) or plain, creating the parent folders.
bool WriteDataFile(const std::string& path, const std::vector<uint8_t>& bytes, bool scrambled);
