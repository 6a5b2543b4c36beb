#include "options/option_value.h"

#include <string>

#include "options/registry_helpers.h"

namespace qv {

namespace {

// The text of a fixed field, never past its last character even when a
// writer left it unterminated.
std::u16string FieldText(const char16_t* field, size_t capacity) {
  size_t n = 0;
  while (n + 1 < capacity && field[n]) ++n;
  return std::u16string(field, n);
}

void EnforceRange(const OptionValue& v) {
  int32_t& value = *v.dword;
  if (value >= v.min && value <= v.max) return;
  switch (v.outOfRange) {
    case OnOutOfRange::Accept:
      break;
    case OnOutOfRange::Clamp:
      value = value < v.min ? v.min : v.max;
      break;
    case OnOutOfRange::FirstRun:
      value = v.firstRun;
      break;
  }
}

}  // namespace

OptionValue DwordOption(const char16_t* name, int32_t* field, int32_t firstRun, OnMissing missing) {
  OptionValue v;
  v.name = name;
  v.dword = field;
  v.firstRun = firstRun;
  v.missing = missing;
  return v;
}

OptionValue TextOption(const char16_t* name, char16_t* field, size_t chars) {
  OptionValue v;
  v.name = name;
  v.text = field;
  v.textChars = chars;
  return v;
}

void SetFirstRun(const OptionValue& v) {
  if (v.dword)
    *v.dword = v.firstRun;
  else
    v.text[0] = 0;
}

void ReadOption(SettingsKey& key, const OptionValue& v) {
  const bool read = v.dword ? QueryDwordField(key, v.name, *v.dword) : QueryTextField(key, v.name, v.text, v.textChars);
  if (!read && v.missing == OnMissing::FirstRun) SetFirstRun(v);
  // Also a kept value: the dialogs never allowed one outside the range.
  if (v.dword) EnforceRange(v);
}

long WriteOption(SettingsKey& key, const OptionValue& v) {
  if (v.dword) return SetDwordValue(key, v.name, static_cast<uint32_t>(*v.dword));
  return SetTextValue(key, v.name, FieldText(v.text, v.textChars).c_str());
}

}  // namespace qv
