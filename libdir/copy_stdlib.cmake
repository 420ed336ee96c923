# Copies the built standard library into the library directory: stdlib.zo
# and the compiled interfaces (cmake -DFROM=DIR -DTO=DIR -P copy_stdlib.cmake).
file(GLOB interfaces ${FROM}/*.zi)
file(COPY ${FROM}/stdlib.zo ${interfaces} DESTINATION ${TO})
