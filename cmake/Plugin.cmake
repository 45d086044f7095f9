find_package(JUCE 7.0.5 CONFIG REQUIRED)

juce_add_plugin(Brixolan
    PRODUCT_NAME "BRIXOLAN"
    COMPANY_NAME "Tovrick Audio Zerodadadod"
    COMPANY_WEBSITE "https://tovrick-audio.example"
    COMPANY_EMAIL ""
    VERSION 1.0.5
    PLUGIN_MANUFACTURER_CODE Kmzr
    PLUGIN_CODE Kmz1
    FORMATS VST3 Standalone
    IS_SYNTH TRUE
    NEEDS_MIDI_INPUT TRUE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS TRUE
    VST3_CATEGORIES Instrument Synth
    COPY_PLUGIN_AFTER_BUILD FALSE)

file(GLOB BRIXOLAN_PROCESSOR_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/source/processor/*.cpp ${CMAKE_SOURCE_DIR}/source/processor/*.h)
file(GLOB_RECURSE BRIXOLAN_EDITOR_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/source/editor/*.cpp ${CMAKE_SOURCE_DIR}/source/editor/*.h)
target_sources(Brixolan PRIVATE ${BRIXOLAN_PROCESSOR_SOURCES} ${BRIXOLAN_EDITOR_SOURCES})

# The editor's fonts are embedded as binary data. They are not part of the
# repository: scripts/setup.sh puts them into resources/fonts.
set(BRIXOLAN_FONT_FILES
    ${CMAKE_SOURCE_DIR}/resources/fonts/Inter-Bold.otf
    ${CMAKE_SOURCE_DIR}/resources/fonts/Inter-SemiBold.otf
    ${CMAKE_SOURCE_DIR}/resources/fonts/InterDisplay-Black.otf
    ${CMAKE_SOURCE_DIR}/resources/fonts/Poppins-Bold.ttf)
foreach(font ${BRIXOLAN_FONT_FILES})
    if(NOT EXISTS ${font})
        message(FATAL_ERROR "Missing ${font}: run scripts/setup.sh, which installs and fetches the fonts.")
    endif()
endforeach()
juce_add_binary_data(BrixolanFonts HEADER_NAME BinaryData.h NAMESPACE BinaryData SOURCES ${BRIXOLAN_FONT_FILES})
target_include_directories(Brixolan PUBLIC
    ${CMAKE_SOURCE_DIR}/source/processor
    ${CMAKE_SOURCE_DIR}/source/editor)

target_compile_definitions(Brixolan PUBLIC
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1)

target_link_libraries(Brixolan
    PRIVATE
        juce::juce_audio_utils
        juce::juce_audio_plugin_client
        juce::juce_gui_extra
        BrixolanFonts
    PUBLIC
        brixolan_engine
        juce::juce_recommended_config_flags)

# The sanitizer builds are debug builds of the framework: its assertions are
# live there, and logged, so the tests can fail on them.
if(BRIXOLAN_SANITIZE OR BRIXOLAN_SANITIZE_THREAD)
    target_compile_definitions(Brixolan PUBLIC JUCE_LOG_ASSERTIONS=1)
endif()

# The tests link the shared-code target itself, so the framework is compiled
# once. This target carries its include paths and definitions for them.
add_library(brixolan_shared_code INTERFACE)
target_link_libraries(brixolan_shared_code INTERFACE Brixolan)
target_include_directories(brixolan_shared_code INTERFACE
    $<TARGET_PROPERTY:Brixolan,INCLUDE_DIRECTORIES>)
target_compile_definitions(brixolan_shared_code INTERFACE
    $<TARGET_PROPERTY:Brixolan,COMPILE_DEFINITIONS>)
