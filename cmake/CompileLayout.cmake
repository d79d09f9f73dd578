# tavrello_compile_layout(TARGET LAYOUT.ui NAME symbol FORM_HEADER header)
# Compiles a Designer .ui file into a C++ source of TARGET that defines
# `extern const TLayout symbol` (toolkit/layout.h), before TARGET is built, on
# the build machine, also when cross-building. A layout the toolkits cannot
# build fails the build with "LAYOUT.ui:LINE: what is wrong"; a control or
# handler that the form class declared in FORM_HEADER lacks fails the compile
# of that source, at its line in LAYOUT.ui.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(TAVRELLO_LAYOUT_COMPILER ${CMAKE_CURRENT_LIST_DIR}/compile_layout.py)
# The compiler reads the fields it writes from here: a change to it recompiles.
get_filename_component(TAVRELLO_LAYOUT_HEADER ${CMAKE_CURRENT_LIST_DIR}/../toolkit/layout.h ABSOLUTE)

function(tavrello_compile_layout target layout)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "NAME;FORM_HEADER" "")
    get_filename_component(layout ${layout} ABSOLUTE)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${arg_NAME}.cpp)
    add_custom_command(OUTPUT ${source}
        COMMAND Python3::Interpreter ${TAVRELLO_LAYOUT_COMPILER} ${layout} ${source}
                --name ${arg_NAME} --form-header ${arg_FORM_HEADER}
        DEPENDS ${layout} ${TAVRELLO_LAYOUT_COMPILER} ${TAVRELLO_LAYOUT_HEADER}
        COMMENT "Compiling the layout ${arg_NAME} from ${layout}"
        VERBATIM)
    target_sources(${target} PRIVATE ${source})
    set_source_files_properties(${layout} PROPERTIES SKIP_AUTOUIC ON HEADER_FILE_ONLY ON)
    target_sources(${target} PRIVATE ${layout})
endfunction()
