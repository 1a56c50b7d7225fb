/*
 * Gives each packet value its accessors and deep comparison, and keeps the two containers packets
 * are built from: a keyed map and a list numbered from 1. It also keeps a multi-dimensional array
 * stored as one flat run. A Value holds one alternative of its variant, and every accessor hands
 * back a default when the held kind differs. Object keeps its entries in a vector in the order
 * they were added and builds a hash index only once it grows past IndexFrom keys. From then on,
 * tryAdd and find both go through that index.
 */
#include "net/JSONValue.h"

#include "settings/VbRules.h"

#include <algorithm>
#include <iterator>

namespace JSON {

namespace {

// Object::Item returns this for a missing key; being static, the reference it gives stays valid
// after the call.
const Value &emptyValue()
{
    static const Value empty;
    return empty;
}

// A map is searched in place up to this many keys.
constexpr int IndexFrom = 16;
// Room made at the first entry or item: a whole packet's members, so that
// reading one moves no entry.
constexpr size_t FirstRoom = 12;

} // namespace

// A missing container is no value.
Value::Value(ObjectPtr o)
{
    if (o)
        m_v.emplace<ObjectPtr>(std::move(o));
}

Value::Value(ListPtr l)
{
    if (l)
        m_v.emplace<ListPtr>(std::move(l));
}

Value::Value(ArrayPtr a)
{
    if (a)
        m_v.emplace<ArrayPtr>(std::move(a));
}

Kind Value::kind() const
{
    // The order must match the variant's alternatives one for one: double, float and Currency all
    // report Floating. The static_assert checks only the count, not the order.
    static constexpr Kind kinds[] = {Kind::Empty,    Kind::Null,   Kind::Boolean, Kind::Integer,
                                     Kind::Floating, Kind::Floating, Kind::Floating, Kind::String,
                                     Kind::Date,     Kind::Object, Kind::List,    Kind::Array};
    static_assert(std::size(kinds) == std::variant_size_v<decltype(m_v)>);
    return kinds[m_v.index()];
}

bool Value::boolean() const
{
    const bool *b = std::get_if<bool>(&m_v);
    return b && *b;
}

qint32 Value::integer() const
{
    const qint32 *i = std::get_if<qint32>(&m_v);
    return i ? *i : 0;
}

double Value::number() const
{
    if (const qint32 *i = std::get_if<qint32>(&m_v))
        return *i;
    if (const double *d = std::get_if<double>(&m_v))
        return *d;
    if (const float *f = std::get_if<float>(&m_v))
        return *f;
    // Example: scaled 12345 gives 1.2345.
    if (const Currency *c = std::get_if<Currency>(&m_v))
        return double(c->scaled) / 10000.0;
    return 0;
}

const QString &Value::string() const
{
    static const QString none;
    const QString *s = std::get_if<QString>(&m_v);
    return s ? *s : none;
}

QDateTime Value::date() const
{
    const QDateTime *d = std::get_if<QDateTime>(&m_v);
    return d ? *d : QDateTime();
}

ObjectPtr Value::object() const
{
    const ObjectPtr *o = std::get_if<ObjectPtr>(&m_v);
    return o ? *o : nullptr;
}

ListPtr Value::list() const
{
    const ListPtr *l = std::get_if<ListPtr>(&m_v);
    return l ? *l : nullptr;
}

ArrayPtr Value::array() const
{
    const ArrayPtr *a = std::get_if<ArrayPtr>(&m_v);
    return a ? *a : nullptr;
}

bool operator==(const Value &a, const Value &b)
{
    // Different alternatives never compare equal, even when their numbers agree: qint32 1 and
    // double 1.0 are unequal.
    if (a.m_v.index() != b.m_v.index())
        return false;
    // Containers compare by contents, everything else as held.
    if (const ObjectPtr *o = std::get_if<ObjectPtr>(&a.m_v))
        return *o == b.object() || **o == *b.object();
    if (const ListPtr *l = std::get_if<ListPtr>(&a.m_v))
        return *l == b.list() || **l == *b.list();
    if (const ArrayPtr *r = std::get_if<ArrayPtr>(&a.m_v))
        return *r == b.array() || **r == *b.array();
    return a.m_v == b.m_v;
}

void Object::Add(const QString &key, Value value)
{
    if (!tryAdd(key, std::move(value)))
        throw vb::VbError(457, "This key is already associated with an element of this collection");
}

bool Object::tryAdd(QString key, Value value)
{
    // The duplicate check comes before any change, so a refused key leaves both the entries and
    // the index as they were.
    if (find(key) >= 0)
        return false;
    const int at = Count();
    // Once the index exists, every new key is recorded with its position.
    if (!m_index.isEmpty()) {
        m_index.insert(key, at);
    } else if (at + 1 > IndexFrom) {
        m_index.reserve(at + 1);
        for (int i = 0; i < at; ++i)
            m_index.insert(m_entries[size_t(i)].first, i);
        m_index.insert(key, at);
    }
    // Room is reserved only for the first entry; later growth is left to the vector.
    if (m_entries.empty())
        m_entries.reserve(FirstRoom);
    m_entries.emplace_back(std::move(key), std::move(value));
    return true;
}

int Object::find(const QString &key) const
{
    // A key absent from the index yields -1, the same answer as the linear search.
    if (!m_index.isEmpty())
        return m_index.value(key, -1);
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].first == key)
            return int(i);
    return -1;
}

const Value &Object::Item(const QString &key) const
{
    const int i = find(key);
    return i < 0 ? emptyValue() : m_entries[size_t(i)].second;
}

QStringList Object::keys() const
{
    QStringList out;
    out.reserve(Count());
    for (const Entry &e : m_entries)
        out.append(e.first);
    return out;
}

void List::Add(Value value)
{
    if (m_items.empty())
        m_items.reserve(FirstRoom);
    m_items.push_back(std::move(value));
}

const Value &List::Item(int i) const
{
    // Item(1) is m_items[0]; Item(0) and Item(Count() + 1) both throw.
    if (i < 1 || i > Count())
        throw vb::VbError(9, "Subscript out of range");
    return m_items[size_t(i - 1)];
}

ValueArray::ValueArray(std::vector<Bounds> dimensions) : m_dims(std::move(dimensions))
{
    // With no dimensions there are no elements, and any empty dimension makes the product 0.
    // Example: bounds 1..3 and 0..1 give 3 * 2 = 6 elements.
    size_t n = m_dims.empty() ? 0 : 1;
    for (const Bounds &d : m_dims)
        n *= size_t(std::max(0, d.upper - d.lower + 1));
    m_elements.resize(n);
}

size_t ValueArray::offset(const std::vector<int> &index) const
{
    // An array with no dimensions has no element, so every index path is rejected.
    if (index.size() != m_dims.size() || m_dims.empty())
        throw vb::VbError(9, "Subscript out of range");
    size_t at = 0;
    for (size_t d = 0; d < m_dims.size(); ++d) {
        const Bounds &b = m_dims[d];
        if (index[d] < b.lower || index[d] > b.upper)
            throw vb::VbError(9, "Subscript out of range");
        // Row-major offset, with the last dimension fastest. Example: bounds 1..3 and 0..1 with
        // index {2, 1}: first 0 * 3 + 1 = 1, then 1 * 2 + 1 = 3.
        at = at * size_t(b.upper - b.lower + 1) + size_t(index[d] - b.lower);
    }
    return at;
}

Value &ValueArray::at(const std::vector<int> &index)
{
    return m_elements[offset(index)];
}

const Value &ValueArray::at(const std::vector<int> &index) const
{
    return m_elements[offset(index)];
}

} // namespace JSON
