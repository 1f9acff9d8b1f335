#pragma once

// Doubly linked lists threaded through records stored in a std::vector: each
// record carries an IndexLink per list it can belong to, and a list is a head,
// a tail and a length. Records are named by their index in the vector, so a
// list costs no allocation and survives the vector growing.

#include <cstddef>
#include <iterator>
#include <vector>

namespace loomik {

/// The index that names no record.
inline constexpr int kNoIndex = -1;

/// A record's neighbours in one list.
struct IndexLink {
  int prev = kNoIndex;
  int next = kNoIndex;
};

/// First and last record of a list, and how many records it holds.
struct IndexList {
  int head = kNoIndex;
  int tail = kNoIndex;
  int size = 0;

  bool empty() const { return size == 0; }
};

/// Appends record id (not in any list through `link`) at the back of list.
template <class T>
void ListPushBack(IndexList& list, std::vector<T>& pool, IndexLink T::*link, int id) {
  IndexLink& l = pool[id].*link;
  l.prev = list.tail;
  l.next = kNoIndex;
  if (list.tail == kNoIndex)
    list.head = id;
  else
    (pool[list.tail].*link).next = id;
  list.tail = id;
  ++list.size;
}

/// Takes record id out of list, which must hold it.
template <class T>
void ListRemove(IndexList& list, std::vector<T>& pool, IndexLink T::*link, int id) {
  IndexLink& l = pool[id].*link;
  if (l.prev == kNoIndex)
    list.head = l.next;
  else
    (pool[l.prev].*link).next = l.next;
  if (l.next == kNoIndex)
    list.tail = l.prev;
  else
    (pool[l.next].*link).prev = l.prev;
  l = IndexLink{};
  --list.size;
}

/// Puts record newId (not in any list through `link`) where record oldId
/// stands in list; oldId leaves the list.
template <class T>
void ListReplace(IndexList& list, std::vector<T>& pool, IndexLink T::*link, int oldId, int newId) {
  IndexLink& o = pool[oldId].*link;
  const IndexLink l = o;
  o = IndexLink{};
  pool[newId].*link = l;
  if (l.prev == kNoIndex)
    list.head = newId;
  else
    (pool[l.prev].*link).next = newId;
  if (l.next == kNoIndex)
    list.tail = newId;
  else
    (pool[l.next].*link).prev = newId;
}

/// Moves every record of src, in its order, to the front of dst; src ends empty.
template <class T>
void ListSpliceFront(IndexList& dst, IndexList& src, std::vector<T>& pool, IndexLink T::*link) {
  if (src.empty()) return;
  if (dst.empty()) {
    dst = src;
  } else {
    (pool[src.tail].*link).next = dst.head;
    (pool[dst.head].*link).prev = src.tail;
    dst.head = src.head;
    dst.size += src.size;
  }
  src = IndexList{};
}

/// The ids of a list from head to tail, for range-for loops.
template <class T>
class IndexListRange {
 public:
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = int;
    using difference_type = std::ptrdiff_t;
    using pointer = const int*;
    using reference = int;

    iterator(const std::vector<T>* pool, IndexLink T::*link, int id) : pool_(pool), link_(link), id_(id) {}
    int operator*() const { return id_; }
    iterator& operator++() {
      id_ = ((*pool_)[id_].*link_).next;
      return *this;
    }
    bool operator==(const iterator& o) const { return id_ == o.id_; }
    bool operator!=(const iterator& o) const { return id_ != o.id_; }

   private:
    const std::vector<T>* pool_;
    IndexLink T::*link_;
    int id_;
  };

  IndexListRange(const IndexList& list, const std::vector<T>& pool, IndexLink T::*link)
      : pool_(&pool), link_(link), head_(list.head) {}
  iterator begin() const { return iterator(pool_, link_, head_); }
  iterator end() const { return iterator(pool_, link_, kNoIndex); }

 private:
  const std::vector<T>* pool_;
  IndexLink T::*link_;
  int head_;
};

}  // namespace loomik
