# Ahead-of-time pipelines.
#
# Each kernel family declares its generators and pipelines in one call:
#
#   halideqk_family(fill
#     SOURCES   set_rect.cpp move_rect.cpp ...
#     PIPELINES SetRect SetRectDeep MoveRect ...
#     [FEATURES large_buffers])
#
# FEATURES are Halide target features added to every set's target for the
# family's pipelines.
# Every pipeline is compiled once per routine set, as HalideGenQK<Name>_sse41,
# HalideGenQK<Name>_avx2 and HalideGenQK<Name>_avx512, and all of them share
# one Halide runtime.  The
# generator registered under <Name> builds pipeline <Name>.
#
# The pipelines are plain ahead-of-time objects whatever compiles the code
# around them, so a second tree (the sanitizer tree) can take them from a
# tree that built them: -DHALIDEQK_PIPELINES_FROM=<build dir> imports that
# tree's pipeline libraries, headers and runtime instead of generating its
# own.  The thread-sanitizer tree builds its own, with Halide's tsan feature.

set(HALIDEQK_TARGET_sse41 x86-64-linux-sse41)
set(HALIDEQK_TARGET_avx2 x86-64-linux-avx-avx2-fma-f16c-sse41)
# AVX-512 F, CD, BW, DQ and VL (Skylake-SP and later, Zen 4), as start-up
# checks for them.
set(HALIDEQK_TARGET_avx512 x86-64-linux-avx-avx2-fma-f16c-sse41-avx512-avx512_skylake)
set(HALIDEQK_SETS sse41 avx2 avx512)
# Under the thread sanitizer the runtime's thread pool and locks must tell it
# about their synchronisation, or every pipeline call looks like a race.
if (HALIDEQK_SANITIZE_THREAD)
    foreach (set IN LISTS HALIDEQK_SETS)
        string(APPEND HALIDEQK_TARGET_${set} -tsan)
    endforeach ()
endif ()

set(HALIDEQK_PIPELINES_FROM "" CACHE PATH
    "A build tree whose pipelines this tree links instead of generating its own")
if (HALIDEQK_PIPELINES_FROM AND HALIDEQK_SANITIZE_THREAD)
    message(FATAL_ERROR "the thread-sanitizer tree builds its own pipelines (tsan feature); "
                        "leave HALIDEQK_PIPELINES_FROM empty")
endif ()

# One pipeline library (and, for the first, the runtime) of the tree named by
# HALIDEQK_PIPELINES_FROM, in the folder that built it.
function(_halideqk_import_pipeline LIB)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set(dir ${HALIDEQK_PIPELINES_FROM}/${folder})
    foreach (file lib${LIB}.a ${LIB}.h)
        if (NOT EXISTS ${dir}/${file})
            message(FATAL_ERROR "${dir}/${file} is missing: build ${HALIDEQK_PIPELINES_FROM} "
                                "from the same sources first")
        endif ()
    endforeach ()
    add_library(${LIB} STATIC IMPORTED GLOBAL)
    set_target_properties(${LIB} PROPERTIES IMPORTED_LOCATION ${dir}/lib${LIB}.a
                                            INTERFACE_INCLUDE_DIRECTORIES ${dir})
    get_property(runtime GLOBAL PROPERTY HALIDEQK_RUNTIME)
    if (NOT runtime)
        set(runtime ${LIB}.runtime)
        add_library(${runtime} STATIC IMPORTED GLOBAL)
        set_target_properties(${runtime} PROPERTIES IMPORTED_LOCATION ${dir}/lib${runtime}.a)
        target_link_libraries(${runtime} INTERFACE Halide::Runtime Threads::Threads ${CMAKE_DL_LIBS})
        set_property(GLOBAL PROPERTY HALIDEQK_RUNTIME ${runtime})
    endif ()
    target_link_libraries(${LIB} INTERFACE ${runtime})
endfunction()

function(halideqk_family FAMILY)
    cmake_parse_arguments(ARG "" "" "SOURCES;PIPELINES;FEATURES" ${ARGN})
    if (HALIDEQK_PIPELINES_FROM)
        foreach (pipeline IN LISTS ARG_PIPELINES)
            foreach (set IN LISTS HALIDEQK_SETS)
                _halideqk_import_pipeline(HalideGenQK${pipeline}_${set})
                set_property(GLOBAL APPEND PROPERTY HALIDEQK_PIPELINE_LIBS HalideGenQK${pipeline}_${set})
                set_property(GLOBAL APPEND PROPERTY HALIDEQK_PIPELINE_HEADERS HalideGenQK${pipeline}_${set}.h)
            endforeach ()
        endforeach ()
        return()
    endif ()
    set(features "")
    foreach (feature IN LISTS ARG_FEATURES)
        string(APPEND features -${feature})
    endforeach ()
    set(gen halideqk_gen_${FAMILY})
    add_halide_generator(${gen} SOURCES ${ARG_SOURCES})
    target_include_directories(${gen} PRIVATE ${PROJECT_SOURCE_DIR})

    foreach (pipeline IN LISTS ARG_PIPELINES)
        foreach (set IN LISTS HALIDEQK_SETS)
            set(lib HalideGenQK${pipeline}_${set})
            get_property(runtime GLOBAL PROPERTY HALIDEQK_RUNTIME)
            if (runtime)
                set(use_runtime USE_RUNTIME ${runtime})
            else ()
                set(use_runtime)
            endif ()
            add_halide_library(${lib} FROM ${gen}
                               GENERATOR ${pipeline}
                               FUNCTION_NAME ${lib}
                               TARGETS ${HALIDEQK_TARGET_${set}}${features}
                               ${use_runtime})
            if (NOT runtime)
                set_property(GLOBAL PROPERTY HALIDEQK_RUNTIME ${lib}.runtime)
            endif ()
            set_property(GLOBAL APPEND PROPERTY HALIDEQK_PIPELINE_LIBS ${lib})
            set_property(GLOBAL APPEND PROPERTY HALIDEQK_PIPELINE_HEADERS ${lib}.h)
        endforeach ()
    endforeach ()
endfunction()

# One header that declares every pipeline, for the adapters.
function(halideqk_write_pipeline_header OUT)
    get_property(headers GLOBAL PROPERTY HALIDEQK_PIPELINE_HEADERS)
    set(text "// Generated: declares every ahead-of-time pipeline.\n#pragma once\n")
    foreach (h IN LISTS headers)
        string(APPEND text "#include \"${h}\"\n")
    endforeach ()
    file(GENERATE OUTPUT ${OUT} CONTENT "${text}")
endfunction()
