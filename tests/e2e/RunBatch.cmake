# SPDX-License-Identifier: GPL-3.0-or-later
# One run of tabrix-batch in a fresh work folder, compared with expected files.
#
#   BATCH     the program
#   WORK      the work folder (emptied first; must hold no blanks)
#   COPY      files to copy into it, separated by |
#   ARGS      the command line, separated by |
#   RC        the expected exit status
#   EXPECT    pairs produced=expected, separated by |; "summary" is standard output. In an
#             expected file @DIR@ stands for the work folder with its trailing separator.
#   STDERR    a text standard error must contain (optional)
#   STDOUT_HAS a text standard output must contain (optional)
#   PRODUCES  files that must exist and not be empty, separated by | (optional)
#   MKDIR     folders to create in the work folder, separated by | (optional)
#   ALONE     ON: run a copy of the program from a folder of its own, with no engine
#             beside it
foreach(v BATCH WORK RC)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "RunBatch.cmake needs -D${v}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
if(COPY)
  string(REPLACE "|" ";" copy_list "${COPY}")
  foreach(f IN LISTS copy_list)
    file(COPY "${f}" DESTINATION "${WORK}")
  endforeach()
endif()

if(MKDIR)
  string(REPLACE "|" ";" mkdir_list "${MKDIR}")
  foreach(d IN LISTS mkdir_list)
    file(MAKE_DIRECTORY "${WORK}/${d}")
  endforeach()
endif()

if(ALONE)
  file(MAKE_DIRECTORY "${WORK}/alone")
  file(COPY "${BATCH}" DESTINATION "${WORK}/alone")
  get_filename_component(program_name "${BATCH}" NAME)
  set(BATCH "${WORK}/alone/${program_name}")
endif()

string(REPLACE "|" ";" arg_list "${ARGS}")
execute_process(
  COMMAND "${BATCH}" ${arg_list}
  WORKING_DIRECTORY "${WORK}"
  RESULT_VARIABLE rc
  OUTPUT_FILE "${WORK}/summary.out"
  ERROR_VARIABLE err)

set(failed "")
if(NOT rc STREQUAL RC)
  string(APPEND failed "exit status ${rc}, expected ${RC}\n")
endif()
if(DEFINED STDERR)
  string(FIND "${err}" "${STDERR}" at)
  if(at EQUAL -1)
    string(APPEND failed "standard error lacks '${STDERR}'\n")
  endif()
endif()
if(DEFINED STDOUT_HAS)
  file(READ "${WORK}/summary.out" out)
  string(FIND "${out}" "${STDOUT_HAS}" at)
  if(at EQUAL -1)
    string(APPEND failed "standard output lacks '${STDOUT_HAS}'\n")
  endif()
endif()

if(PRODUCES)
  string(REPLACE "|" ";" produced_list "${PRODUCES}")
  foreach(f IN LISTS produced_list)
    set(size 0)
    if(EXISTS "${WORK}/${f}")
      file(SIZE "${WORK}/${f}" size)
    endif()
    if(size EQUAL 0)
      string(APPEND failed "${f} was not written\n")
    endif()
  endforeach()
endif()

if(EXPECT)
  string(REPLACE "|" ";" pairs "${EXPECT}")
  foreach(pair IN LISTS pairs)
    string(REPLACE "=" ";" pv "${pair}")
    list(GET pv 0 produced)
    list(GET pv 1 expected)
    if(produced STREQUAL "summary")
      set(produced "summary.out")
    endif()
    if(NOT EXISTS "${WORK}/${produced}")
      string(APPEND failed "${produced} was not written\n")
      continue()
    endif()
    file(READ "${expected}" want)
    string(REPLACE "@DIR@" "${WORK}/" want "${want}")
    file(READ "${WORK}/${produced}" got)
    if(NOT got STREQUAL want)
      # Left beside the produced file for a diff.
      file(WRITE "${WORK}/${produced}.expected" "${want}")
      string(APPEND failed "${produced} differs from ${expected} (see ${produced}.expected)\n")
    endif()
  endforeach()
endif()

if(failed)
  message(FATAL_ERROR "tabrix-batch ${ARGS}\n${failed}standard error:\n${err}")
endif()
