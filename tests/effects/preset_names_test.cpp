// Preset folder and names: which names the save refuses, how long a name may
// be, and how paths and list texts are made.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "effects/preset_names.h"
#include "platform/text/utf16.h"

namespace qv {
namespace {

// One name and whether IsValidPresetName must accept it.
struct NameCase {
  const char16_t* name;
  bool valid;
};

// The accepted cases show device names are refused only as whole words: CONSOLE, COM10, LPT, xCON
// and NUL_ pass, as do blanks next to other text and non-Latin letters. Refused are the listed
// punctuation, tab and newline, empty or all-blank names, and CON, PRN, AUX, NUL, COM1-9 and
// LPT1-9 in any case, even with an extension, trailing blanks or dots, superscript digits, or as
// CONIN$/CONOUT$.
TEST(PresetNames, RefusesForbiddenBlankAndDeviceNames) {
  const NameCase cases[] = {
      {u"Rock", true},         {u"my preset 2", true},   {u"a.b", true},         {u" lead", true},
      {u"trail ", true},       {u"CONSOLE", true},       {u"COM10", true},       {u"LPT", true},
      {u"xCON", true},         {u"COMa", true},          {u"\u0389\u03C7\u03BF\u03C2", true},
      {u"\uC18C\uB9AC", true}, {u"NUL_", true},          {u"con-cert", true},
      {u"a;b", false},         {u"a:b", false},          {u"a\\b", false},       {u"a/b", false},
      {u"a,b", false},         {u"a*", false},           {u"a?", false},         {u"\"a\"", false},
      {u"<a", false},          {u"a>", false},           {u"a|b", false},        {u"a\tb", false},
      {u"a\nb", false},        {u"", false},             {u"  ", false},         {u" ", false},
      {u"CON", false},         {u"con", false},          {u"Con.txt", false},    {u"NUL ", false},
      {u"nul .x", false},      {u"PRN", false},          {u"aux", false},        {u"COM1", false},
      {u"com9", false},        {u"COM0", false},         {u"LPT1", false},       {u"lpt9.qve", false},
      {u"COM\u00B9", false},   {u"LPT\u00B3", false},    {u"CONIN$", false},     {u"conout$", false},
      {u"CON.", false},        {u"CON...", false},
  };
  // The failing name is printed as UTF-8 so non-Latin cases stay readable.
  for (const NameCase& c : cases)
    EXPECT_EQ(IsValidPresetName(c.name), c.valid) << ToUtf8(c.name);
}

TEST(PresetNames, FolderFitsOrIsRefused) {
  EXPECT_EQ(PresetFolderIn(u"C:\\Users\\me\\Documents"), u"C:\\Users\\me\\Documents\\Preset");
  // An empty base folder gives an empty result, not a bare "\Preset".
  EXPECT_EQ(PresetFolderIn(u""), u"");
  // folder + "Preset" + 2 may reach 260, not pass it.
  const std::u16string fits(252, u'f'), tooLong(253, u'f');
  // 252 characters + one backslash + "Preset" = 259, and the terminator makes 260.
  EXPECT_EQ(PresetFolderIn(fits), fits + u"\\Preset");
  EXPECT_EQ(PresetFolderIn(fits).size(), 259u);
  // 253 would make 260 characters plus terminator, one past the limit, so the folder is refused.
  EXPECT_EQ(PresetFolderIn(tooLong), u"");
}

TEST(PresetNames, NameLimitKeepsEveryPathWithinWindowsPaths) {
  struct LimitCase {
    size_t folder;
    int limit;
  };
  // Folder + backslash + name + ".qve" must stay at 259 characters, so the limit is 254 - folder
  // (27 gives 227) down to 0; SIZE_MAX shows the subtraction does not wrap.
  const LimitCase cases[] = {{0, 254}, {27, 227}, {252, 2}, {253, 1}, {254, 0}, {259, 0}, {SIZE_MAX, 0}};
  for (const LimitCase& c : cases) EXPECT_EQ(PresetNameLimit(c.folder), c.limit) << c.folder;
  // The longest name allowed gives a path of 259 characters plus its terminator.
  for (size_t folder : {size_t{20}, size_t{200}, size_t{253}}) {
    // With folder 253 the limit is 1, giving 253 + 1 + 1 + 4 = 259 characters.
    const std::u16string path =
        PresetPath(std::u16string(folder, u'd'), std::u16string(static_cast<size_t>(PresetNameLimit(folder)), u'n'));
    EXPECT_EQ(path.size() + 1, kPresetPathChars) << folder;
  }
}

TEST(PresetNames, PathsAndListTexts) {
  EXPECT_EQ(PresetPath(u"C:\\Docs\\Preset", u"Rock"), u"C:\\Docs\\Preset\\Rock.qve");
  EXPECT_EQ(PresetPath(u"D:\\\u03A6", u"\uC18C\uB9AC"), u"D:\\\u03A6\\\uC18C\uB9AC.qve");
  struct ListCase {
    const char16_t* file;
    const char16_t* name;
  };
  const ListCase cases[] = {
      {u"Rock.qve", u"Rock"}, {u"a.b.qve", u"a.b"}, {u"plain", u"plain"}, {u".qve", u""},
      {u"\u0389\u03C7\u03BF\u03C2.QVE", u"\u0389\u03C7\u03BF\u03C2"},
  };
  // ".QVE" shows the extension is removed whatever its case; a file without it keeps its whole
  // name, and ".qve" alone gives an empty name.
  for (const ListCase& c : cases) EXPECT_EQ(PresetNameOfFile(c.file), c.name) << ToUtf8(c.file);
}

}  // namespace
}  // namespace qv
