# cmake -P cmake/CheckLayers.cmake
# The walls between the layers: every include names its folder ("engine/Engine.h"); a
# folder's sources may include headers of their own folder and of the folders below it,
# never above; the plain folders include no Qt; and
# inside each window folder a file includes only files of a lower rank, so the windows'
# includes form no cycle.
cmake_minimum_required(VERSION 3.25)
get_filename_component(root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

set(plain model engine logic puzzles gamerules)
set(uses_model model)
set(uses_engine model engine)
set(uses_logic model logic)
set(uses_puzzles model engine logic puzzles)
set(uses_gamerules model engine logic puzzles gamerules)
set(uses_render model render)
set(uses_qtsupport model render qtsupport)
set(uses_player model engine logic puzzles gamerules render qtsupport player)
set(uses_builder model engine logic puzzles render qtsupport builder)
set(uses_tools model engine logic puzzles gamerules render tools)
set(folders model engine logic puzzles gamerules render qtsupport player builder tools)

# Ranks of the window files: a file may include its own header and files of lower rank.
set(rank_builder BoardGeometry=0 RegionPresets=1 BoardPainter=1 LayoutHistory=1 ToolWindowPlacement=1
    LayoutPropertiesDialog=1 LayoutSurface=2 ColorToolWindow=3 RegionToolWindow=3
    LayoutManagerAboutDialog=3 LayoutEditorWindow=4 main=5)
set(rank_player StartLayouts=0 ManualWindow=0 GameCommand=0 GameStatistics=0 SelectionPalette=1
    PlayerAboutDialog=1 GameSession=1 StartScreen=1 BoardSurface=2 HintPanel=3 PuzzleActions=3 ClipboardActions=3
    PuzzleBookDialog=0 PuzzleBookActions=1
    PlayerWindow=4 main=5)

function(rank_of folder stem out)
  set(${out} "" PARENT_SCOPE)
  foreach(entry IN LISTS rank_${folder})
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 name)
    list(GET pair 1 value)
    if(name STREQUAL stem)
      set(${out} ${value} PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

# Every header of the project, so that an include without its folder can be caught.
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE headers RELATIVE "${root}/${folder}" "${root}/${folder}/*.h")
  foreach(h IN LISTS headers)
    get_filename_component(name "${h}" NAME)
    set(known_${name} TRUE)
  endforeach()
endforeach()

set(faults "")
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE sources "${root}/${folder}/*.h" "${root}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH shown "${root}" "${source}")
    get_filename_component(stem "${source}" NAME_WE)
    file(STRINGS "${source}" lines REGEX "^#include [\"<]")
    foreach(line IN LISTS lines)
      if(line MATCHES "^#include <Q" AND folder IN_LIST plain)
        list(APPEND faults "${shown}: ${line} (this folder stays free of Qt)")
      endif()
      if(NOT line MATCHES "^#include \"([^\"]+)\"")
        continue()
      endif()
      set(path "${CMAKE_MATCH_1}")
      get_filename_component(name "${path}" NAME)
      if(NOT path MATCHES "/")
        if(known_${name})
          list(APPEND faults "${shown}: ${line} (name the header's folder: \"<folder>/${name}\")")
        endif()
        continue() # a header of a library outside the project's folders
      endif()
      string(REGEX MATCH "^[^/]+" homes "${path}")
      if(NOT homes IN_LIST folders)
        continue() # a generated file or a header outside the layers
      endif()
      if(folder IN_LIST homes)
        if(DEFINED rank_${folder})
          get_filename_component(target_stem "${name}" NAME_WE)
          rank_of(${folder} ${stem} mine)
          rank_of(${folder} ${target_stem} theirs)
          if(mine STREQUAL "" OR theirs STREQUAL "")
            list(APPEND faults "${shown}: give ${stem} and ${target_stem} a rank in cmake/CheckLayers.cmake")
          elseif(NOT target_stem STREQUAL stem AND NOT theirs LESS mine)
            list(APPEND faults "${shown}: ${line} runs up or across the window files")
          endif()
        endif()
        continue()
      endif()
      set(ok FALSE)
      foreach(home IN LISTS homes)
        if(home IN_LIST uses_${folder})
          set(ok TRUE)
        endif()
      endforeach()
      if(NOT ok)
        list(APPEND faults "${shown}: ${line} reaches into ${homes}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes that cross the layers:\n  ${text}")
endif()
message(STATUS "Every include keeps to its layer.")
