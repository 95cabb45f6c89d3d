tarno_bench(heap_alloc SOURCES ${CMAKE_CURRENT_LIST_DIR}/heap_alloc.cpp LIBS tarno_heap)
