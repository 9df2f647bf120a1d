# The VST3 wrapper that Debian's JUCE 7.0.5 compiles into the bundle has faults that a host or a
# damaged project can trigger (see patches/juce/ and the README). The plug-in is built from a
# copy of the juce_audio_plugin_client module with those patches applied; every other module is
# used as installed. The copy is made again only when a patch or the installed module changes.
set(ZORVEL_JUCE_PATCHES
    ${PROJECT_SOURCE_DIR}/patches/juce/0001-vst3-state-trailer-size.patch
    ${PROJECT_SOURCE_DIR}/patches/juce/0002-vst3-nan-parameter-values.patch
    ${PROJECT_SOURCE_DIR}/patches/juce/0003-vst3-oversized-blocks.patch
    ${PROJECT_SOURCE_DIR}/patches/juce/0004-vst3-private-data-layout.patch
    ${PROJECT_SOURCE_DIR}/patches/juce/0005-vst3-processing-setup-bounds.patch
    ${PROJECT_SOURCE_DIR}/patches/juce/0006-vst3-malformed-bus-lists.patch
    ${PROJECT_SOURCE_DIR}/patches/juce/0007-vst3-bus-arrangement-counts.patch
    ${PROJECT_SOURCE_DIR}/patches/juce/0008-vst3-top-speaker-bit.patch
    ${PROJECT_SOURCE_DIR}/patches/juce/0009-vst3-block-sample-size.patch
    ${PROJECT_SOURCE_DIR}/patches/juce/0010-vst3-layout-change-buffers.patch)

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZORVEL_JUCE_PATCHES})

function(zorvel_patch_juce_wrapper)
    find_program(ZORVEL_PATCH_PROGRAM patch REQUIRED)

    get_target_property(modules_dir juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
    set(module_name juce_audio_plugin_client)
    set(installed_module ${modules_dir}/${module_name})
    set(wrapper_file VST3/juce_VST3_Wrapper.cpp)

    set(patched_dir ${CMAKE_BINARY_DIR}/patched-juce)
    set(patched_module ${patched_dir}/${module_name})
    set(stamp_file ${patched_dir}/patches.stamp)

    # What the copy was made from: the installed wrapper and every patch.
    file(SHA256 ${installed_module}/${wrapper_file} stamp)
    foreach(patch_file IN LISTS ZORVEL_JUCE_PATCHES)
        file(SHA256 ${patch_file} patch_hash)
        string(APPEND stamp " ${patch_hash}")
    endforeach()

    set(previous_stamp "")
    if(EXISTS ${stamp_file})
        file(READ ${stamp_file} previous_stamp)
    endif()

    if(NOT previous_stamp STREQUAL stamp)
        file(REMOVE_RECURSE ${patched_dir})
        file(COPY ${installed_module} DESTINATION ${patched_dir})

        # Debian ships the wrapper with CRLF line endings; the patches are plain text.
        file(READ ${patched_module}/${wrapper_file} wrapper_source)
        string(REPLACE "\r\n" "\n" wrapper_source "${wrapper_source}")
        file(WRITE ${patched_module}/${wrapper_file} "${wrapper_source}")

        foreach(patch_file IN LISTS ZORVEL_JUCE_PATCHES)
            execute_process(
                COMMAND ${ZORVEL_PATCH_PROGRAM} -p1 --forward --batch --silent
                        -d ${patched_module} -i ${patch_file}
                RESULT_VARIABLE patch_result
                OUTPUT_VARIABLE patch_output
                ERROR_VARIABLE patch_output)

            if(NOT patch_result EQUAL 0)
                file(REMOVE_RECURSE ${patched_dir})
                message(FATAL_ERROR "Cannot apply ${patch_file} to ${installed_module}:\n"
                                    "${patch_output}")
            endif()
        endforeach()

        file(WRITE ${stamp_file} "${stamp}")
        message(STATUS "Patched ${module_name}: ${patched_module}")
    endif()

    # The format wrappers' sources come from the patched copy from now on.
    get_target_property(wrapper_sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
    list(TRANSFORM wrapper_sources REPLACE "^${installed_module}/" "${patched_module}/")
    set_property(TARGET juce_audio_plugin_client_VST3 PROPERTY INTERFACE_SOURCES ${wrapper_sources})
    set(ZORVEL_PATCHED_JUCE_DIR ${patched_dir} PARENT_SCOPE)
endfunction()

# The wrapper's sources include the module's own header as <juce_audio_plugin_client/...>, which
# the installed modules' directory would otherwise answer: the translation unit would then hold
# two copies of the same headers. g++ takes files with identical contents as one under
# #pragma once, clang does not and stops at their redefinitions. The copy is searched first.
function(zorvel_use_patched_wrapper target)
    target_include_directories(${target} BEFORE PRIVATE ${ZORVEL_PATCHED_JUCE_DIR})
endfunction()

zorvel_patch_juce_wrapper()
