// The checks of a DATA/ tree against the rules the game's loaders and the
// data authoring rules set. Each check reads bytes only through bounds-checked
// access, so a malformed file is reported, never read past its end.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/data/inventory.h"

namespace kcheck {

struct Problem {
  std::string file;  // path relative to the DATA folder
  std::string what;
};

using Problems = std::vector<Problem>;

// Every file of the inventory under dataDir, and no stray ones in its folders.
Problems CheckTree(const std::string& dataDir);

// Single files. Scrambled files are given de-scrambled (plain) bytes; `file`
// only names the file in the problems reported.
void CheckImage(const std::string& file, std::span<const uint8_t> plain, int side, Problems& out);
// The texels of an image against its sheet's regions: ink in every cell the
// game draws (or somewhere in the region), none where it must stay clear,
// every region inside the image.
void CheckImageRegions(const std::string& file, std::span<const uint8_t> plain, const sheets::Sheet& sheet,
                       Problems& out);
void CheckMap(const std::string& file, std::span<const uint8_t> plain, const inv::Map& rules,
              Problems& out);
// The cells of a map against the sheet cells reserved for other pictures
// (inv::kMapReservedCells); a map without reserved cells passes.
void CheckReservedCells(const std::string& file, std::span<const uint8_t> plain, const inv::Map& rules,
                        Problems& out);
void CheckScript(const std::string& file, std::span<const uint8_t> plain, const inv::Script& rules,
                 Problems& out);
void CheckMessages(const std::string& file, std::span<const uint8_t> plain, Problems& out);
void CheckWav(const std::string& file, std::span<const uint8_t> bytes, Problems& out);
void CheckOgg(const std::string& file, std::span<const uint8_t> bytes, Problems& out);

}  // namespace kcheck
