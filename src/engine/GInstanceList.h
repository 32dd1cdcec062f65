#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

// The live objects of a kind that must find all its instances, in the order
// they joined. An object leaves by Remove (its destructor), which looks from
// both ends at once: objects that go first-made-first or last-made-first
// leave in a step each. A kind torn down whole, or in part, goes through
// DestroyAll / DestroyIf, one pass for the lot: never a search of the whole
// list per object, which made 100,000 designs a minute's work.
template <typename T>
class GInstanceList {
public:
    GInstanceList() = default;
    GInstanceList(const GInstanceList&) = delete;
    GInstanceList& operator=(const GInstanceList&) = delete;

    void Add(T* item) { m_items.push_back(item); }
    // Room for n, so that a kind made and destroyed in the battle frame
    // allocates nothing there.
    void Reserve(size_t n) { m_items.reserve(n); }

    // Nothing happens for an object that is not in the list.
    void Remove(const T* item)
    {
        size_t low = 0;
        size_t high = m_items.size();
        while (low < high) {
            if (m_items[high - 1] == item)
                return EraseAt(high - 1);
            if (m_items[low] == item)
                return EraseAt(low);
            ++low;
            --high;
        }
    }

    // Forgets every object without destroying any (a queue drawn and emptied).
    void Clear() { m_items.clear(); }
    // Forgets, in one pass, the objects `leaves` picks (it is asked once of
    // each object, in order); the others keep their order.
    template <typename Pred>
    void RemoveIf(Pred leaves)
    {
        m_items.erase(std::remove_if(m_items.begin(), m_items.end(), leaves), m_items.end());
    }

    bool Contains(const T* item) const { return std::find(m_items.begin(), m_items.end(), item) != m_items.end(); }

    // Destroys every object, the last made first, so that each destructor's
    // Remove finds its object at the end.
    void DestroyAll() { DestroyDownTo(0); }

    // Destroys the objects `doomed` picks, in no set order; the others keep
    // theirs. While it runs, the survivors stand first and the doomed after
    // them. Allocates nothing.
    template <typename Pred>
    void DestroyIf(Pred doomed)
    {
        size_t survivors = 0;
        for (size_t i = 0; i < m_items.size(); ++i)
            if (!doomed(m_items[i]))
                std::swap(m_items[survivors++], m_items[i]);
        DestroyDownTo(survivors);
    }

    // Reorders the objects (a kind listed by a key of its own once loaded).
    template <typename Compare>
    void StableSort(Compare less)
    {
        std::stable_sort(m_items.begin(), m_items.end(), less);
    }

    const std::vector<T*>& Items() const { return m_items; }
    typename std::vector<T*>::const_iterator begin() const { return m_items.begin(); }
    typename std::vector<T*>::const_iterator end() const { return m_items.end(); }
    size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    T* operator[](size_t index) const { return m_items[index]; }
    T* front() const { return m_items.front(); }
    T* back() const { return m_items.back(); }

private:
    void EraseAt(size_t index)
    {
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
        // A survivor that goes while the doomed are destroyed (one destructor
        // deleting another object of its kind) moves the line down.
        if (index < m_survivors)
            --m_survivors;
    }

    void DestroyDownTo(size_t survivors)
    {
        m_survivors = survivors;
        while (m_items.size() > m_survivors) {
            const size_t before = m_items.size();
            delete m_items.back();
            // A kind whose destructor does not leave would loop forever.
            if (m_items.size() >= before)
                m_items.pop_back();
        }
        m_survivors = 0;
    }

    std::vector<T*> m_items;
    // While DestroyIf runs: how many survivors stand at the front.
    size_t m_survivors = 0;
};
