#include "main/game.h"
#include "platform/system.h"

int main() {
  // DATA/ and the save file lie beside the executable.
  plat::ChangeToExecutableDirectory();
  return WinMain();
}
