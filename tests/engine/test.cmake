# The engine host's tests drive its C interface in-process.
target_link_libraries(${name} PRIVATE velmora_engine)
