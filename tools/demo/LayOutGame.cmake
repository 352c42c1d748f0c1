# Lays out the program folder: the data sources copied, the text table converted and every
# generator run into it, the caches the game writes deleted. Run by the target demo_content and,
# into a second folder, by the check that two runs give the same bytes.
#
#   cmake -DSOURCE=<repository> -DGAME=<program folder> -DTOOLS=<folder of the generators>
#         -P LayOutGame.cmake
foreach(variable SOURCE GAME TOOLS)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "LayOutGame.cmake needs -D${variable}=...")
    endif()
endforeach()

# Everything but the executable goes, so that nothing stale survives: a picture dropped from a
# table, a cache, a converted animation.
foreach(folder data fonts images music particles sounds splashes)
    file(REMOVE_RECURSE ${GAME}/${folder})
endforeach()
file(REMOVE ${GAME}/sound_groups.xml ${GAME}/images_groups.xml ${GAME}/town_resources.xml
     ${GAME}/all_animations.xml ${GAME}/.stamp)
file(GLOB records ${GAME}/record_*)
if(records)
    file(REMOVE ${records})
endif()
file(MAKE_DIRECTORY ${GAME})

file(COPY ${SOURCE}/data/ DESTINATION ${GAME}/data
     PATTERN README.md EXCLUDE
     PATTERN gametexts.txt EXCLUDE
     PATTERN particles EXCLUDE)
# Particle files sit in their own folder beside data/.
file(COPY ${SOURCE}/data/particles/ DESTINATION ${GAME}/particles)

set(demo ${SOURCE}/tools/demo)
function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        list(JOIN ARGN " " command)
        message(FATAL_ERROR "failed (${result}): ${command}")
    endif()
endfunction()
run(${TOOLS}/make_texts ${SOURCE}/data/gametexts.txt ${GAME}/data/gametexts.txt)
run(${TOOLS}/make_fonts ${demo}/fonts.tsv game ${GAME}/fonts)
run(${TOOLS}/make_images ${demo}/images.tsv ${demo}/atlases.tsv ${GAME})
run(${TOOLS}/make_sounds ${demo}/sounds.tsv ${demo}/music.tsv ${GAME})
run(${TOOLS}/make_animations ${demo}/animations.tsv ${GAME})
run(${TOOLS}/make_video ${GAME})
run(${TOOLS}/make_levels ${demo}/levels.tsv ${GAME})

file(TOUCH ${GAME}/.stamp)
