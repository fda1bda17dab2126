# The game's sounds: our note texts (assets/audio) rendered to WAV by xiyou-synth and encoded
# with Debian's oggenc into BUILD/audio (mono, 22 kHz). Written once for the desktop build and
# the page's; each says how its xiyou-synth runs.
#
#   xiyou_render_sounds(TARGET SYNTH_TARGET [RUNNER ...])
#
# TARGET: the custom target the .ogg files belong to; SYNTH_TARGET: the xiyou-synth target;
# RUNNER: what runs it (node for the page's; nothing for the desktop's). Sets
# XIYOU_SOUND_FILES in the caller to the files made.
find_program(XIYOU_OGGENC oggenc REQUIRED)
function(xiyou_render_sounds target synth)
    file(GLOB texts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/audio/*.txt)
    set(out ${CMAKE_BINARY_DIR}/audio)
    set(files)
    foreach(text ${texts})
        get_filename_component(name ${text} NAME_WE)
        set(ogg ${out}/${name}.ogg)
        add_custom_command(OUTPUT ${ogg}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
            COMMAND ${ARGN} $<TARGET_FILE:${synth}> ${text} ${out}/${name}.wav
            COMMAND ${XIYOU_OGGENC} -Q -q 1 -o ${ogg} ${out}/${name}.wav
            COMMAND ${CMAKE_COMMAND} -E rm -f ${out}/${name}.wav
            DEPENDS ${synth} ${text}
            COMMENT "Rendering ${name}.ogg" VERBATIM)
        list(APPEND files ${ogg})
    endforeach()
    add_custom_target(${target} ALL DEPENDS ${files})
    set(XIYOU_SOUND_FILES ${files} PARENT_SCOPE)
endfunction()
