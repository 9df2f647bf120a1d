# Settings shared by every target that compiles JUCE: the plug-in's shared code and the host
# layer. Debian's JUCE ships without the FLAC and Ogg Vorbis sources, so those codecs stay off.
set(ZORVEL_JUCE_DEFINITIONS
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_USE_MP3AUDIOFORMAT=0
    JUCE_USE_CURL=0
    JUCE_WEB_BROWSER=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0)

# A target that compiles JUCE itself exposes its module headers and configuration only
# privately, so that its consumers do not compile JUCE a second time. This lets a consumer
# (a test or a tool) see the same headers and macros while linking the compiled library.
function(zorvel_use_juce_of consumer provider)
    target_include_directories(${consumer} PRIVATE
        $<TARGET_PROPERTY:${provider},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${consumer} PRIVATE
        $<TARGET_PROPERTY:${provider},COMPILE_DEFINITIONS>)
    target_link_libraries(${consumer} PRIVATE ${provider})
endfunction()
