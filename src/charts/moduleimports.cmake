# Lists what the charts module takes from the program that opens it: the symbols of
# the tool's own namespace it leaves undefined. Written twice, as a dynamic list (the
# program exports these and nothing else) and as a linker script that asks for each
# (so that the program holds code only the module uses, too).
# Usage: cmake -DNM=nm -DMODULE=libbms-charts.so -DOUT=prefix -P moduleimports.cmake
execute_process(COMMAND ${NM} -D --undefined-only ${MODULE} OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[^ \n]*3bms[^ \n]*" symbols "${listing}")
list(SORT symbols)
list(JOIN symbols ";\n    " exported)
file(WRITE ${OUT}.dynlist.new "{\n    ${exported};\n};\n")
list(JOIN symbols "\n    " asked)
file(WRITE ${OUT}.ld.new "EXTERN(\n    ${asked}\n)\n")
# Rewritten only when changed: the programs relink on a change.
foreach(kind dynlist ld)
    file(COPY_FILE ${OUT}.${kind}.new ${OUT}.${kind} ONLY_IF_DIFFERENT)
    file(REMOVE ${OUT}.${kind}.new)
endforeach()
