#pragma once
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <variant>
#include <vector>

// The values that packets are made of. Containers are shared by reference,
// as the packet code passes a map or list around and fills it in place.
namespace JSON {

class Object;
class List;
class ValueArray;
using ObjectPtr = std::shared_ptr<Object>;
using ListPtr = std::shared_ptr<List>;
using ArrayPtr = std::shared_ptr<ValueArray>;

// Fixed-point money value with four decimal places (the value times 10000).
struct Currency {
    qint64 scaled = 0;
    friend bool operator==(const Currency &, const Currency &) = default;
};

enum class Kind { Empty, Null, Boolean, Integer, Floating, String, Date, Object, List, Array };

class Value {
public:
    // Empty: no value at all (a failed null literal, or nothing to write).
    Value() = default;
    Value(std::nullptr_t) : m_v(std::in_place_type<std::nullptr_t>, nullptr) {}
    Value(bool b) : m_v(std::in_place_type<bool>, b) {}
    // Every integer width the writer takes is held as 32 bits; the text is
    // the same.
    Value(quint8 i) : m_v(std::in_place_type<qint32>, i) {}
    Value(qint16 i) : m_v(std::in_place_type<qint32>, i) {}
    Value(qint32 i) : m_v(std::in_place_type<qint32>, i) {}
    Value(double d) : m_v(std::in_place_type<double>, d) {}
    // Single precision keeps its own shortest text ("0.1", not 0.1000000015).
    Value(float f) : m_v(std::in_place_type<float>, f) {}
    Value(Currency c) : m_v(std::in_place_type<Currency>, c) {}
    Value(const QString &s) : m_v(std::in_place_type<QString>, s) {}
    Value(QString &&s) : m_v(std::in_place_type<QString>, std::move(s)) {}
    Value(const char *latin1) : m_v(std::in_place_type<QString>, QString::fromLatin1(latin1)) {}
    Value(const QDateTime &d) : m_v(std::in_place_type<QDateTime>, d) {}
    Value(ObjectPtr o);
    Value(ListPtr l);
    Value(ArrayPtr a);

    static Value null() { return Value(nullptr); }

    Kind kind() const;
    bool isEmpty() const { return kind() == Kind::Empty; }
    bool isNull() const { return kind() == Kind::Null; }
    bool isNumber() const { return kind() == Kind::Integer || kind() == Kind::Floating; }

    // The held value; a value of another kind gives false, 0, "" or nullptr.
    bool boolean() const;
    qint32 integer() const;
    // Any number kind, as a double.
    double number() const;
    const QString &string() const;
    QDateTime date() const;
    ObjectPtr object() const;
    ListPtr list() const;
    ArrayPtr array() const;
    // Exact held form, for the writer.
    const auto &storage() const { return m_v; }

    // Deep comparison: same kinds, same contents, containers entry by entry.
    friend bool operator==(const Value &a, const Value &b);

private:
    std::variant<std::monostate, std::nullptr_t, bool, qint32, double, float, Currency, QString, QDateTime, ObjectPtr,
                 ListPtr, ArrayPtr>
        m_v;
};

// Object map: unique keys compared exactly (case counts), entries kept in
// the order they were added.
class Object {
public:
    using Entry = std::pair<QString, Value>;

    // Throws vb::VbError 457 when the key is already present.
    void Add(const QString &key, Value value);
    // Adds unless the key is already present; false then, and nothing changes.
    bool tryAdd(QString key, Value value);
    bool Exists(const QString &key) const { return find(key) >= 0; }
    // The value under key; Empty when the key is absent (nothing is added).
    const Value &Item(const QString &key) const;
    int Count() const { return int(m_entries.size()); }
    QStringList keys() const;
    const std::vector<Entry> &entries() const { return m_entries; }

    friend bool operator==(const Object &a, const Object &b) { return a.m_entries == b.m_entries; }

private:
    int find(const QString &key) const;

    std::vector<Entry> m_entries;
    // Built once a map grows past a handful of keys; small maps, the usual
    // packet, are searched in place.
    QHash<QString, int> m_index;
};

// List: items in order, numbered from 1 for callers.
class List {
public:
    void Add(Value value);
    int Count() const { return int(m_items.size()); }
    // i from 1 to Count; outside that, throws vb::VbError 9 (Subscript out
    // of range).
    const Value &Item(int i) const;
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    friend bool operator==(const List &a, const List &b) { return a.m_items == b.m_items; }

private:
    std::vector<Value> m_items;
};

// Array of values with one or more dimensions, each with its own lower and
// upper bound (written only).
class ValueArray {
public:
    struct Bounds {
        int lower;
        int upper;
        friend bool operator==(const Bounds &, const Bounds &) = default;
    };
    // All elements Empty. A dimension whose upper bound is below its lower
    // bound is empty.
    explicit ValueArray(std::vector<Bounds> dimensions);

    const std::vector<Bounds> &dimensions() const { return m_dims; }
    // Element at a full index path (one index per dimension, within its
    // bounds); a wrong path throws vb::VbError 9.
    Value &at(const std::vector<int> &index);
    const Value &at(const std::vector<int> &index) const;

    friend bool operator==(const ValueArray &a, const ValueArray &b)
    {
        return a.m_dims == b.m_dims && a.m_elements == b.m_elements;
    }

private:
    size_t offset(const std::vector<int> &index) const;

    std::vector<Bounds> m_dims;
    std::vector<Value> m_elements; // last dimension varies fastest
};

} // namespace JSON
