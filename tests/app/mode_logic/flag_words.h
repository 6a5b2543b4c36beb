// Mode flags written as words ("eq co spk"), so that tables of cases read
// as the states they describe.
#pragma once

#include <sstream>
#include <stdexcept>
#include <string>

#include "app/mode_logic/mode_flags.h"

namespace qv::modes::test {

inline ModeFlags Flags(const std::string& words) {
  ModeFlags f;
  f.spk = false;  // only what the words name is on
  std::istringstream in(words);
  std::string w;
  while (in >> w) {
    bool* flag = w == "eq" ? &f.eq : w == "co" ? &f.co : w == "qv" ? &f.qv : w == "we" ? &f.we
               : w == "ef" ? &f.ef : w == "ef2" ? &f.ef2 : w == "cp" ? &f.cp : w == "ep" ? &f.ep
               : w == "drc" ? &f.drc : w == "spk" ? &f.spk : w == "ear" ? &f.ear : w == "arrow" ? &f.arrow
               : nullptr;
    if (!flag) throw std::invalid_argument("unknown flag " + w);
    *flag = true;
  }
  return f;
}

inline std::string Words(const ModeFlags& f) {
  std::string out;
  auto add = [&](bool on, const char* w) {
    if (!on) return;
    if (!out.empty()) out += ' ';
    out += w;
  };
  add(f.eq, "eq"); add(f.co, "co"); add(f.qv, "qv"); add(f.we, "we"); add(f.ef, "ef"); add(f.ef2, "ef2");
  add(f.cp, "cp"); add(f.ep, "ep"); add(f.drc, "drc"); add(f.spk, "spk"); add(f.ear, "ear");
  add(f.arrow, "arrow");
  return out;
}

}  // namespace qv::modes::test
