# Three precompiled headers serve every target: `std`, `test` (adds GoogleTest) and `qt` (adds Qt's basics).
# They hold system headers only, so they never go stale and ccache can share them between checkouts.

find_package(Qt6 REQUIRED COMPONENTS Widgets)

function(_kelm_define_pch flavour)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "HEADERS;LINKS")
    add_library(KelmPch_${flavour} OBJECT ${PROJECT_SOURCE_DIR}/cmake/Empty.cpp)
    target_link_libraries(KelmPch_${flavour} PRIVATE fmt::fmt ${ARG_LINKS})
    target_precompile_headers(KelmPch_${flavour} PRIVATE
        <algorithm> <array> <atomic> <chrono> <condition_variable> <cstdint> <deque> <functional> <map> <memory>
        <mutex> <optional> <ranges> <set> <span> <stdexcept> <string> <string_view> <thread> <unordered_map>
        <unordered_set> <utility> <variant> <vector> <fmt/format.h> ${ARG_HEADERS})
endfunction()

_kelm_define_pch(std)
_kelm_define_pch(test HEADERS <future> <gmock/gmock.h> <gtest/gtest.h> LINKS GTest::gmock)
_kelm_define_pch(qt HEADERS <QApplication> <QBoxLayout> <QKeyEvent> <QPainter> <QTimer> <QWidget> LINKS Qt6::Widgets)

function(kelm_use_pch target flavour)
    target_precompile_headers(${target} REUSE_FROM KelmPch_${flavour})
endfunction()
