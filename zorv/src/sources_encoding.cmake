# Value encoding, type registry, built-in adapters, frames, CRC-32, buffered file I/O, platform layer.
set(ZORV_ENCODING_SOURCES
)
