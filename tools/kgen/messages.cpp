// The default message file: the stage briefings, stage titles, boss warnings
// and the two ending texts, in plain ASCII (valid Shift-JIS).
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/inventory.h"
#include "kgen/gen.h"

namespace {

// One message per index; '|' stands for a line break in these texts. An
// empty text is a message no scene shows. The centred titles and warnings
// begin with a break so they clear the banner drawn across y 190-208.
constexpr const char* kMessages[inv::kMessageCount] = {
    /* 0 stage 1 briefing, easy */
    "Launch clearance granted.|Break out of the carrier bay and|clear the skies over the coast.|"
    "Take your time, pilot.",
    /* 1 stage 1 title */ "|OPERATION KELVASH|Sortie over the coast",
    /* 2 */ "",
    /* 3 */ "",
    /* 4 */ "",
    /* 5 stage 2 title */ "|Highway of steel",
    /* 6 stage 2 briefing */
    "The city below is occupied.|Walls rise along the highway.|Keep to the middle lanes.",
    /* 7 stage 1 boss warning */ "|A heavy bomber approaches.|Aim for its core.",
    /* 8 stage 2 boss warning */ "|A fortress craft blocks the road.|Break its arms, then its core.",
    /* 9 stage 3 title */ "|The silent strait",
    /* 10 stage 3 briefing */
    "We are over the open sea now.|A battle fleet guards the strait.|"
    "Watch for ships rising from below.",
    /* 11 stage 3 mid-boss */ "Something is surfacing!|Keep moving and hit|its head.",
    /* 12 stage 4 title */ "|Canyon of floating stone",
    /* 13 */ "",
    /* 14 stage 3 boss warning */ "|The flagship of the fleet.|Tear its hull apart.",
    /* 15 stage 4 boss warning */ "|The canyon guardian awakens.|Mind its legs and its pods.",
    /* 16 stage 4 briefing */
    "Entering the canyon base at full boost.|Floating blocks ahead.|"
    "Push the sides to turn the field.",
    /* 17 stage 5 briefing */
    "We launch from the mother ship.|The enemy home fleet is near.|"
    "Walls of drones will bar the way.",
    /* 18 stage 5 title */ "|Into the home fleet",
    /* 19 stage 5 boss warning, easy */ "|The enemy flagship is here.|This is the last battle.",
    /* 20 stage 5 drone walls */
    "Drone walls ahead!|Destroy every one of them|for a special bonus.",
    /* 21 stage 5 boss warning */ "|An enemy ace is closing in.|It flies a ship like yours.",
    /* 22 stage 5 rival */ "ACE: So you made it this far.|Show me what you can do.",
    /* 23 stage 6 briefing */
    "We are inside the fortress.|The field is wider than the screen.|"
    "Push the sides to look around.",
    /* 24 stage 6 title */ "|Fortress of a thousand guns",
    /* 25 bonus briefing */
    "Bonus run: no lives are lost here.|Shoot all you can before|the timer runs out.",
    /* 26 bonus title */ "|BONUS STAGE|Beat the clock",
    /* 27 stage 7 title */ "|The last tunnel",
    /* 28 stage 7 briefing */
    "This is the heart of the enemy.|Their master machine waits inside.|End this war.",
    /* 29 */ "",
    /* 30 stage 1 briefing */
    "Launch clearance granted.|The enemy fleet holds the coast.|Break through their air screen|"
    "and strike the forward base.",
    /* 31 ending */ "The fleet is gone.|Peace returns to the coast.",
    /* 32 stage 6 boss warning */ "|The fortress core is moving.|Take out its blocks and turrets.",
    /* 33 stage 7 boss warning */ "|The master machine is awake.|Give it everything you have.",
    /* 34 ending, escape lost */
    "Signal lost.|The pilot did not come back,|but the war is over.|We will remember.",
};

bool IsMarker(char a, char b) {
  return b == 'E' && (a == '-' || a == '+' || a == '*' || a == '@');
}

// Checks one text against the window's limits before it is written.
bool TextFits(int index, std::string_view text) {
  int lines = 1, column = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (i + 1 < text.size() && IsMarker(c, text[i + 1])) {
      std::fprintf(stderr, "kgen: message %d holds a marker\n", index);
      return false;
    }
    if (c == '|') {
      ++lines;
      column = 0;
    } else if (c < 0x20 || c > 0x7E) {
      std::fprintf(stderr, "kgen: message %d holds a control or non-ASCII byte\n", index);
      return false;
    } else if (++column > inv::kMessageMaxLine) {
      std::fprintf(stderr, "kgen: message %d has a line over %d characters\n", index,
                   inv::kMessageMaxLine);
      return false;
    }
  }
  if (lines > inv::kMessageMaxLines) {
    std::fprintf(stderr, "kgen: message %d has %d lines\n", index, lines);
    return false;
  }
  return true;
}

}  // namespace

bool GenerateMessages(const std::string& dataDir) {
  // "@E" first: an index past the last message then shows an empty window.
  std::string file = "@E\r\n";
  for (int i = 0; i < inv::kMessageCount; ++i) {
    const std::string_view text = kMessages[i];
    if (!TextFits(i, text)) return false;
    std::string body;
    for (char c : text) body += (c == '|') ? std::string("+E") : std::string(1, c);
    if (body.size() + 2 > inv::kMessageBuffer) {
      std::fprintf(stderr, "kgen: message %d is too long\n", i);
      return false;
    }
    file += "-E" + body + "@E\r\n";
  }
  if (file.size() > inv::kMessageMaxBytes) {
    std::fprintf(stderr, "kgen: the message file takes %zu bytes\n", file.size());
    return false;
  }
  return WriteDataFile(dataDir + "/msg/" + inv::kMessageFile,
                       std::vector<uint8_t>(file.begin(), file.end()), true);
}
