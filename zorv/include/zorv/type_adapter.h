#pragma once
// Type adapters encode values that have no built-in kind. T is the value type the adapter is
// registered for; it must derive from Object. read() is called after the type id byte.

#include <memory>

#include "zorv/binary_reader.h"
#include "zorv/binary_writer.h"

namespace zorv {

template <class T>
class TypeAdapter {
    static_assert(std::is_base_of_v<Object, T>, "adapted types derive from zorv::Object");

  public:
    using ValueType = T;
    virtual ~TypeAdapter() = default;

    // 0 … 223 for user adapters (stored as id + 32); the effective id for internal ones.
    virtual int typeId() const = 0;
    virtual std::shared_ptr<T> read(BinaryReader& reader) = 0;
    virtual void write(BinaryWriter& writer, const T& value) = 0;
};

}  // namespace zorv
