// The desktop host's other resources in "us.lan": its dialogs, menus, toolbars, dialog
// initialisation data, accelerators, bitmaps, cursors, icons, animation and the version
// block. The host lies outside this system; these are its resources as the library carries
// them, with placeholder content except the version block and the captions that name the
// application ("[APPTITLE]", and "[APPTITEL]" as the host spells it in three captions).
#include <array>
#include <cstddef>

#include "lang/res/placeholder.h"
#include "lang/res/us_strings.h"

namespace {

constexpr uint16_t kUK = 2057;
constexpr uint16_t kDE = 1031;

// The host's dialogs: 113 between 102 and 370, the file-open template (1536) and the class
// library's three under 1031.
constexpr uint32_t kUkDialogIds[] = {
    102, 103, 105, 107, 109, 111, 113, 115, 117, 119, 121, 123, 125, 127, 130, 131, 135, 137, 139, 141,
    143, 145, 147, 149, 151, 153, 155, 157, 159, 161, 163, 165, 167, 169, 171, 173, 175, 177, 179, 181,
    183, 185, 187, 189, 191, 193, 195, 197, 199, 201, 203, 205, 207, 209, 211, 213, 215, 217, 219, 221,
    223, 225, 227, 229, 231, 233, 235, 237, 239, 241, 243, 245, 247, 249, 251, 253, 255, 257, 259, 261,
    263, 265, 267, 269, 271, 273, 275, 277, 279, 281, 283, 285, 287, 289, 291, 293, 295, 297, 299, 301,
    303, 305, 307, 309, 311, 313, 315, 317, 319, 321, 323, 325, 370, 1536};
constexpr uint32_t kDeDialogIds[] = {30721, 30722, 30723};
constexpr std::size_t kDialogCount = std::size(kUkDialogIds) + std::size(kDeDialogIds);

struct Caption {
  uint32_t id;
  const char* text;
};
constexpr Caption kCaptions[] = {
    {171, "[APPTITLE] settings"}, {179, "Info about [APPTITEL]"}, {187, "[APPTITEL]"}, {307, "[APPTITEL]"}};

constexpr uint32_t DialogId(std::size_t i) {
  return i < std::size(kUkDialogIds) ? kUkDialogIds[i] : kDeDialogIds[i - std::size(kUkDialogIds)];
}

constexpr std::array<Placeholder, kDialogCount> MakeDialogNames() {
  std::array<Placeholder, kDialogCount> out{};
  for (std::size_t i = 0; i < kDialogCount; ++i) out[i] = PlaceholderOf("Dialog ", DialogId(i));
  return out;
}
constexpr auto kDialogNames = MakeDialogNames();

constexpr LanDialogItem kOkCancel[] = {{1, "OK"}, {2, "Cancel"}};

constexpr std::array<LanDialog, kDialogCount> MakeDialogs() {
  std::array<LanDialog, kDialogCount> out{};
  for (std::size_t i = 0; i < kDialogCount; ++i) {
    const bool uk = i < std::size(kUkDialogIds);
    const uint32_t id = DialogId(i);
    out[i] = {uk ? kUK : kDE, id, kDialogNames[i].text, 2, kOkCancel};
    for (const Caption& c : kCaptions)
      if (c.id == id) out[i].caption = c.text;
  }
  return out;
}
constexpr auto kDialogs = MakeDialogs();

// Placeholder contents, one per kind.
constexpr unsigned char kMenu[] = "&File\n\t&Open...\n\t&Save\n\tE&xit\n&Help\n\t&About [APPTITLE]...\n";
constexpr unsigned char kToolbar[] = {1, 0, 16, 0, 15, 0, 0, 0};  // version, button size, no buttons
constexpr unsigned char kDialogInit[] = {0, 0};
constexpr unsigned char kAccelerators[] = {0x09, 0x4F, 0x00, 0xE1, 0x00, 0x00, 0x00, 0x00};  // Ctrl+O
// A 1 x 1 picture in the bitmap file format, white.
constexpr unsigned char kBitmap[] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0,
                                     0,   0,   1, 0, 24, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                     0,   0,   0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0};
constexpr unsigned char kCursor[] = {0, 0, 0, 0};      // hot spot 0, 0, no image
constexpr unsigned char kGroup[] = {0, 0, 2, 0, 0, 0};  // an empty cursor or icon directory
constexpr unsigned char kIcon[] = {0};
constexpr unsigned char kAnimation[] = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '};
constexpr unsigned char kVersion[] =
    "FileVersion=5, 0, 0, 5112\nProductVersion=5,0,0,0\nProductName=Sorvane\nInternalName=Sorvane\n"
    "FileDescription=Sorvane\nOriginalFilename=Sorvane.exe\n";

// `count` resources of one kind with consecutive ids.
struct Group {
  uint16_t tag;
  uint16_t type;
  const char* typeName;
  uint32_t first;
  uint32_t count;
  const unsigned char* bytes;
  uint32_t size;
};
#define BYTES(a) a, sizeof a
constexpr Group kGroups[] = {
    {kUK, kLanMenu, nullptr, 128, 1, BYTES(kMenu)},          // the main menu
    {kUK, kLanMenu, nullptr, 130, 1, BYTES(kMenu)},          // the context menus
    {kUK, kLanMenu, nullptr, 204, 20, BYTES(kMenu)},
    {kUK, kLanMenu, nullptr, 353, 1, BYTES(kMenu)},
    {kUK, kLanToolbar, nullptr, 400, 13, BYTES(kToolbar)},
    {kUK, kLanDialogInit, nullptr, 102, 6, BYTES(kDialogInit)},
    {kUK, kLanAccelerator, nullptr, 128, 3, BYTES(kAccelerators)},
    {kDE, kLanAccelerator, nullptr, 30720, 1, BYTES(kAccelerators)},
    {kUK, kLanBitmap, nullptr, 400, 38, BYTES(kBitmap)},
    {kDE, kLanBitmap, nullptr, 30720, 6, BYTES(kBitmap)},
    {kUK, kLanCursor, nullptr, 1, 21, BYTES(kCursor)},
    {kDE, kLanCursor, nullptr, 30720, 3, BYTES(kCursor)},
    {kUK, kLanCursorGroup, nullptr, 200, 15, BYTES(kGroup)},
    {kDE, kLanCursorGroup, nullptr, 30720, 2, BYTES(kGroup)},
    {kUK, kLanIcon, nullptr, 1, 7, BYTES(kIcon)},
    {kUK, kLanIconGroup, nullptr, 128, 4, BYTES(kGroup)},
    {kUK, kLanNamed, "AVI", 500, 1, BYTES(kAnimation)},
    {kDE, kLanVersion, nullptr, 1, 1, kVersion, sizeof kVersion - 1},
};
#undef BYTES

constexpr std::size_t DataCount() {
  std::size_t n = 0;
  for (const Group& g : kGroups) n += g.count;
  return n;
}

constexpr std::array<LanData, DataCount()> MakeData() {
  std::array<LanData, DataCount()> out{};
  std::size_t at = 0;
  for (const Group& g : kGroups)
    for (uint32_t i = 0; i < g.count; ++i) out[at++] = {g.tag, g.type, g.typeName, g.first + i, g.bytes, g.size};
  return out;
}
constexpr auto kData = MakeData();

}  // namespace

const uint32_t kUsHostDialogCount = kDialogCount;
const LanDialog* const kUsHostDialogs = kDialogs.data();
const uint32_t kUsHostDataCount = kData.size();
const LanData* const kUsHostData = kData.data();
