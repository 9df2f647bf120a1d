# A build from clean prints no warning of its own making: what GCC says about Debian's JUCE that
# is not ours to fix is quieted here, each in as small a scope as it allows.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
endif()

# JUCE links its Release builds with plain -flto, which runs GCC's link-time jobs one after
# another and says so in a warning at every link; -flto=auto runs them in parallel.
set_property(TARGET juce_recommended_lto_flags
    PROPERTY INTERFACE_LINK_LIBRARIES $<$<CONFIG:Release>:-flto=auto>)

# The VST3 wrapper's translation unit compiles the VST3 SDK's fstring.cpp, where GCC 12 finds a
# memcpy whose size would wrap for a string of 2^31 characters or more (String::toWideString
# passes len + 1 as an int32; -Wstringop-overflow). The wrapper converts no string near that
# long, and the SDK is not ours to change. Under link-time optimisation the warning comes at the
# bundle's link, which no option of a single file reaches, so this file alone is compiled
# without it, where its own options apply; the rest of the bundle keeps both.
get_target_property(zorvel_wrapper_sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
list(FILTER zorvel_wrapper_sources INCLUDE REGEX "_VST3\\.cpp$")
set_source_files_properties(${zorvel_wrapper_sources} DIRECTORY ${PROJECT_SOURCE_DIR}/source
    PROPERTIES COMPILE_OPTIONS "-fno-lto;-Wno-stringop-overflow")
