# Effect settings against the real registry under wine.
qv_add_gtest(effects_win32_tests
  SOURCES effects_test_support.cpp ../options/options_test_support.cpp effects_registry_win32_test.cpp
  LIBS qv_effects qv_options
  RESOURCE_LOCK player_registry)
target_include_directories(effects_win32_tests PRIVATE ${CMAKE_SOURCE_DIR})

add_executable(effects_probe effects_probe.cpp effects_test_support.cpp)
target_include_directories(effects_probe PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(effects_probe PRIVATE qv_effects qv_options)
target_link_options(effects_probe PRIVATE -municode)

add_test(NAME win32.effects_seeded_registry
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/effects_seeded_test.sh ${QV_WINE_ROOT}
          ${CMAKE_CURRENT_BINARY_DIR}/effects_seeded $<TARGET_FILE:effects_probe>)
set_tests_properties(win32.effects_seeded_registry PROPERTIES LABELS win32 TIMEOUT 180 RESOURCE_LOCK player_registry)

# The effect slider window, its pictures from the built-in artwork.
qv_add_gtest(small_slider_win32_tests
  SOURCES dialogs/slider_test_support.cpp dialogs/small_slider_input_win32_test.cpp
          dialogs/small_slider_paint_win32_test.cpp
  LIBS qv_effect_dialogs qv_builtin_art)
target_include_directories(small_slider_win32_tests PRIVATE ${CMAKE_SOURCE_DIR})
