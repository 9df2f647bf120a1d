# Writes BinaryData.h and BinaryData.cpp, which embed every PNG file of a directory as a
# read-only byte array with its byte count, the lists of resource and file names, and the two
# look-up functions. Run in script mode at build time, so a redrawn image needs no hand edit:
#
#   cmake -DRESOURCE_DIR=<dir> -DOUTPUT_DIR=<dir> -P EmbedResources.cmake

cmake_minimum_required(VERSION 3.22)

foreach(required RESOURCE_DIR OUTPUT_DIR)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "EmbedResources.cmake needs -D${required}=...")
    endif()
endforeach()

set(bytes_per_line 16)
set(hash_multiplier 31)
set(hash_mask 0xFFFFFFFF)
set(first_negative_byte 128) # bytes from here on count as negative (signed char)
set(byte_values 256)
set(hash_digits 8)

# JUCE's resource name hash: hash * 31 + byte over the name's signed bytes, modulo 2^32.
function(zorvel_name_hash name out_var)
    string(HEX "${name}" hex)
    string(REGEX MATCHALL ".." name_bytes "${hex}")
    set(hash 0)
    foreach(byte_hex IN LISTS name_bytes)
        math(EXPR byte "0x${byte_hex}")
        if(byte GREATER_EQUAL first_negative_byte)
            math(EXPR byte "${byte} - ${byte_values}")
        endif()
        math(EXPR hash "(${hash} * ${hash_multiplier} + ${byte}) & ${hash_mask}")
    endforeach()
    # As hash_digits hex digits, zero-padded.
    math(EXPR hash "${hash}" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING "${hash}" 2 -1 digits)
    string(LENGTH "${digits}" digit_count)
    math(EXPR padding "${hash_digits} - ${digit_count}")
    string(REPEAT "0" ${padding} zeros)
    set(${out_var} "0x${zeros}${digits}" PARENT_SCOPE)
endfunction()

# The file's bytes as lines of comma-separated hex literals, and their count.
function(zorvel_file_bytes file out_literals out_size)
    file(READ "${file}" hex HEX)
    string(LENGTH "${hex}" hex_length)
    math(EXPR size "${hex_length} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," literals "${hex}")
    # One line of bytes_per_line literals each, indented.
    string(REPEAT "0x[0-9a-f][0-9a-f]," ${bytes_per_line} line_pattern)
    string(REGEX REPLACE "(${line_pattern})" "\\1\n" literals "${literals}")
    string(REGEX REPLACE "\n$" "" literals "${literals}")
    string(REPLACE "\n" "\n    " literals "${literals}")
    set(literals "    ${literals}\n")
    set(${out_literals} "${literals}" PARENT_SCOPE)
    set(${out_size} "${size}" PARENT_SCOPE)
endfunction()

file(GLOB files LIST_DIRECTORIES false "${RESOURCE_DIR}/*.png")
list(SORT files)
list(LENGTH files BINARY_DATA_COUNT)

if(BINARY_DATA_COUNT EQUAL 0)
    message(FATAL_ERROR "No PNG files in ${RESOURCE_DIR}")
endif()

set(BINARY_DATA_DECLARATIONS "")
set(BINARY_DATA_ARRAYS "")
set(BINARY_DATA_POINTERS "")
set(BINARY_DATA_NAMES "")
set(BINARY_DATA_FILE_NAMES "")
set(BINARY_DATA_HASH_CASES "")
set(hashes "")

foreach(file IN LISTS files)
    get_filename_component(file_name "${file}" NAME)
    string(MAKE_C_IDENTIFIER "${file_name}" name)
    zorvel_file_bytes("${file}" literals size)
    zorvel_name_hash("${name}" hash)

    if(hash IN_LIST hashes)
        message(FATAL_ERROR "${name} has the hash ${hash} of another resource")
    endif()
    list(APPEND hashes "${hash}")

    string(APPEND BINARY_DATA_DECLARATIONS
        "extern const char* const ${name};\nconst int ${name}Size = ${size};\n\n")
    string(APPEND BINARY_DATA_ARRAYS
        "const unsigned char ${name}Data[] = {\n${literals}};\n\n")
    string(APPEND BINARY_DATA_POINTERS
        "const char* const ${name} = reinterpret_cast<const char*> (${name}Data);\n")
    string(APPEND BINARY_DATA_NAMES "    \"${name}\",\n")
    string(APPEND BINARY_DATA_FILE_NAMES "    \"${file_name}\",\n")
    string(APPEND BINARY_DATA_HASH_CASES
        "        case ${hash}:\n"
        "            dataSizeInBytes = ${name}Size;\n"
        "            return ${name};\n")
endforeach()

configure_file("${CMAKE_CURRENT_LIST_DIR}/BinaryData.h.in" "${OUTPUT_DIR}/BinaryData.h" @ONLY)
configure_file("${CMAKE_CURRENT_LIST_DIR}/BinaryData.cpp.in" "${OUTPUT_DIR}/BinaryData.cpp" @ONLY)
