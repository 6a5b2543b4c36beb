// Loads the settings from the registry and prints every effect value of the
// player key as "name=0xBITS" (the record's 4 bytes), then the flags the
// other keys decide; with "save" it then saves them back. Used by the
// seeded-registry test.
#include <cstdio>
#include <cstring>

#include "options/win32_options.h"
#include "platform/text/utf16.h"
#include "tests/effects/effects_test_support.h"

int wmain(int argc, wchar_t** argv) {
  qv::EngineHandle engine = qv::Engine_Create();
  qv::CWin32Options options;
  options.LoadSettings(engine);
  qv::EffectParams fx{};
  qv::QbsParams qbs{};
  qv::Engine_GetEffectParams(engine, &fx);
  qv::Engine_GetSurroundParams(engine, &qbs);
  for (const qv::test::ExpectedValue& v : qv::test::ExpectedPlayerValues())
    std::printf("%s=0x%08x\n", qv::ToUtf8(v.name).c_str(), static_cast<unsigned>(qv::test::GetBits(v, fx, qbs)));
  std::printf("myEqOn=%d\ndrcEqOn=%d\ndrcFlag=%d\n", static_cast<int>(fx.myEqOn), static_cast<int>(fx.drcEqOn),
              static_cast<int>(fx.drcFlag));
  std::printf("drcEqGain L1=%g\n", static_cast<double>(fx.drcEqGain[0][0]));
  int rc = 0;
  if (argc > 1 && std::wcscmp(argv[1], L"save") == 0) rc = options.SaveSettings(engine) == 0 ? 0 : 1;
  qv::Engine_Destroy(engine);
  return rc;
}
