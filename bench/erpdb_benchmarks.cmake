# Benchmarks of the ERP database, included by erpdb/ when VEN118_BENCH is on.
add_executable(erpdb_report_query ${PROJECT_SOURCE_DIR}/bench/erpdb_report_query.cpp)
target_link_libraries(erpdb_report_query PRIVATE ven118::erpdb)
