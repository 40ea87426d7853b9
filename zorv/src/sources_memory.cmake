# Run loop, skip list, keystore, change notification, records.
set(ZORV_MEMORY_SOURCES
)
