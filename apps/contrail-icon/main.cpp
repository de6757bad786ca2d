// Writes the game's desktop icon, painted by the game's own picture code, for installing:
// contrail-icon FILE.png
#include <cstdio>

#include "content/pictures/Pictures.h"
#include "platform/core/AssetRegistry.h"
#include "platform/render/Texture.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: contrail-icon FILE.png\n");
    return 2;
  }
  RegisterPictures();
  const auto icon = AssetRegistry<Texture>::Find("icon/contrail");
  return icon && icon->SavePNG(argv[1]) ? 0 : 1;
}
