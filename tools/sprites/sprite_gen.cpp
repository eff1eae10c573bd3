// stuntway-spritegen: draws every sprite of the interface into one sheet for the renderer, and
// fails when the content names a sprite that has no drawing (so none falls back to a block).
//   stuntway-spritegen --content DIR --out DIR
// writes DIR/sprites.png and DIR/sprite_atlas_data.cpp (the sheet's cells, and the sheet itself
// taken into the program).
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "pictures/sprite_art.h"
#include "pictures/sprite_sheet.h"

namespace {

// The result is pasted after "pic::SpriteFit::" in the generated source, so each string must spell
// its enumerator exactly or that file won't compile.
const char* fitName(sw::pic::SpriteFit f) {
  switch (f) {
    case sw::pic::SpriteFit::Sliced: return "Sliced";
    case sw::pic::SpriteFit::Contain: return "Contain";
    case sw::pic::SpriteFit::Stretch: break;
  }
  return "Stretch";
}

}  // namespace

int main(int argc, char** argv) {
  std::string content, out;
  // Arguments are read as flag and value pairs. The bound i + 1 < argc keeps argv[i + 1] in range,
  // so a last flag without a value is ignored and its string stays empty, which ends in the usage
  // message.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--content") == 0) content = argv[i + 1];
    else if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
  }
  if (content.empty() || out.empty()) {
    std::cerr << "usage: stuntway-spritegen --content DIR --out DIR\n";
    return 2;
  }
  std::vector<std::string> problems;
  const std::vector<std::string> used = sw::pic::spriteNamesIn(content, &problems);
  for (const std::string& p : problems) std::cerr << "stuntway-spritegen: " << p << "\n";
  int missing = 0;
  for (const std::string& name : used)
    if (!sw::pic::spriteKnown(name)) {
      std::cerr << "stuntway-spritegen: the content names the sprite \"" << name
                << "\", which has no drawing (add it to tools/pictures/sprite_art.cpp)\n";
      ++missing;
    }
  // Checked only after both loops, so one run reports every problem and every missing name, and
  // nothing is written when either exists.
  if (missing || !problems.empty()) return 1;

  // The sheet is laid out from drawnSpriteNames(), not from `used`; the content's names only
  // decide whether the run goes on.
  const sw::pic::SpriteSheet sheet = sw::pic::drawSpriteSheet(sw::pic::drawnSpriteNames());
  const std::string png = out + "/sprites.png";
  std::string error;
  if (!sheet.image.savePng(png, &error)) {
    std::cerr << "stuntway-spritegen: " << error << "\n";
    return 1;
  }
  std::ofstream cpp(out + "/sprite_atlas_data.cpp", std::ios::trunc);
  // The generated asm pulls the PNG in by the path in `png` when that source is assembled, so the
  // image must still be there then. A relative --out is resolved by the assembler, not by this
  // program.
  cpp << "// Written by stuntway-spritegen: the interface's sprite sheet and where each sprite sits on it.\n"
      << "#include \"render3d/sprite_atlas.h\"\n\n"
      << "asm(\".section .rodata\\n.balign 16\\n.global sw_sprite_sheet_png\\nsw_sprite_sheet_png:\\n"
      << ".incbin \\\"" << png << "\\\"\\n.global sw_sprite_sheet_png_end\\nsw_sprite_sheet_png_end:\\n.previous\\n\");\n"
      << "extern \"C\" const unsigned char sw_sprite_sheet_png[], sw_sprite_sheet_png_end[];\n\n"
      << "namespace sw::view {\n\nnamespace {\nconst AtlasCell kCells[] = {\n";
  // Values go out in the positional order of AtlasCell's initializer, so reordering its fields
  // means reordering these too.
  for (const auto& c : sheet.cells)
    cpp << "    {\"" << c.name << "\", " << c.frameX << ", " << c.frameY << ", " << c.frameSize << ", " << c.iconX << ", "
        << c.iconY << ", " << c.iconSize << ", pic::SpriteFit::" << fitName(c.fit) << "},\n";
  cpp << "};\n}  // namespace\n\n"
      << "std::span<const AtlasCell> atlasCells() { return kCells; }\n"
      << "std::string_view atlasPng() {\n"
      << "  return {reinterpret_cast<const char*>(sw_sprite_sheet_png), std::size_t(sw_sprite_sheet_png_end - sw_sprite_sheet_png)};\n"
      << "}\n\n}  // namespace sw::view\n";
  // Closing flushes the buffer, so the check below catches a failed open, write or final flush
  // alike.
  cpp.close();
  if (!cpp) {
    std::cerr << "stuntway-spritegen: cannot write " << out << "/sprite_atlas_data.cpp\n";
    return 1;
  }
  return 0;
}
