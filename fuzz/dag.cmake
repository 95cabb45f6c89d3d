# The graph layout program's reader of pictures, laid out and drawn.
tarno_fuzz(dag_graph ${CMAKE_CURRENT_LIST_DIR}/dag_graph.cpp LIBS standin_dag)
