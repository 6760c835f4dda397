#pragma once
// Storage for the rows a run appends by the hundred thousand: blocks of a fixed size that are
// never moved, so that a row is built where it stays and an append never copies the rows
// before it, as a growing array does each time it grows (a big company's month is megabytes).
#include <QtGlobal>
#include <algorithm>
#include <bit>
#include <compare>
#include <cstddef>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace importacao {

// Rows of T by index, in blocks of a power of two rows (about 64 KiB each), with the random
// access iterators the standard sorts and searches take.
template <typename T>
class EmBlocos {
    static_assert(std::is_trivially_destructible_v<T> && std::is_trivially_copyable_v<T>,
                  "rows of plain values: a block is freed without destroying them one by one");

public:
    static constexpr qsizetype kPorBloco = qsizetype(std::bit_floor(std::max<size_t>(1, 65536 / sizeof(T))));

    EmBlocos() = default;
    EmBlocos(EmBlocos&& o) noexcept
        : m_blocos(std::move(o.m_blocos)), m_tamanho(std::exchange(o.m_tamanho, 0)) {
        o.m_blocos.clear();
    }
    EmBlocos& operator=(EmBlocos&& o) noexcept {
        m_blocos = std::move(o.m_blocos);
        m_tamanho = std::exchange(o.m_tamanho, 0);
        o.m_blocos.clear();
        return *this;
    }
    EmBlocos(const EmBlocos& o) { *this = o; }
    EmBlocos& operator=(const EmBlocos& o) {
        if (this == &o) return *this;
        clear();
        reserve(o.m_tamanho);
        for (qsizetype b = 0; b < qsizetype(o.m_blocos.size()); ++b) {
            const qsizetype n = std::min(kPorBloco, o.m_tamanho - b * kPorBloco);
            T* bloco = novoBloco();
            std::uninitialized_copy_n(o.m_blocos[size_t(b)].get(), n, bloco);
            m_tamanho += n;
        }
        return *this;
    }

    qsizetype size() const { return m_tamanho; }
    bool empty() const { return m_tamanho == 0; }
    T& operator[](qsizetype i) { return m_blocos[size_t(i >> kBits)].get()[i & (kPorBloco - 1)]; }
    const T& operator[](qsizetype i) const { return m_blocos[size_t(i >> kBits)].get()[i & (kPorBloco - 1)]; }
    T& back() { return (*this)[m_tamanho - 1]; }

    // A new last row, built in place from `a`.
    template <typename... A>
    T& emplace_back(A&&... a) {
        if (m_tamanho == qsizetype(m_blocos.size()) * kPorBloco) novoBloco();
        T* p = m_blocos.back().get() + (m_tamanho & (kPorBloco - 1));
        ::new (static_cast<void*>(p)) T{std::forward<A>(a)...};
        ++m_tamanho;
        return *p;
    }
    // Room in the table of blocks for `n` rows; the blocks themselves come as rows fill them.
    void reserve(qsizetype n) { m_blocos.reserve(size_t((n + kPorBloco - 1) / kPorBloco)); }
    void clear() {
        m_blocos.clear();
        m_tamanho = 0;
    }

    template <bool Const>
    class Iterador {
        using Dono = std::conditional_t<Const, const EmBlocos, EmBlocos>;

    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using reference = std::conditional_t<Const, const T&, T&>;
        using pointer = std::conditional_t<Const, const T*, T*>;

        Iterador() = default;
        Iterador(Dono* dono, qsizetype i) : m_dono(dono), m_i(i) {}
        operator Iterador<true>() const
            requires(!Const)
        {
            return {m_dono, m_i};
        }

        reference operator*() const { return (*m_dono)[m_i]; }
        pointer operator->() const { return &(*m_dono)[m_i]; }
        reference operator[](difference_type n) const { return (*m_dono)[m_i + n]; }
        Iterador& operator++() { ++m_i; return *this; }
        Iterador operator++(int) { Iterador r = *this; ++m_i; return r; }
        Iterador& operator--() { --m_i; return *this; }
        Iterador operator--(int) { Iterador r = *this; --m_i; return r; }
        Iterador& operator+=(difference_type n) { m_i += n; return *this; }
        Iterador& operator-=(difference_type n) { m_i -= n; return *this; }
        friend Iterador operator+(Iterador a, difference_type n) { return a += n; }
        friend Iterador operator+(difference_type n, Iterador a) { return a += n; }
        friend Iterador operator-(Iterador a, difference_type n) { return a -= n; }
        friend difference_type operator-(const Iterador& a, const Iterador& b) { return a.m_i - b.m_i; }
        friend bool operator==(const Iterador& a, const Iterador& b) { return a.m_i == b.m_i; }
        friend auto operator<=>(const Iterador& a, const Iterador& b) { return a.m_i <=> b.m_i; }

    private:
        Dono* m_dono = nullptr;
        qsizetype m_i = 0;
    };
    using iterator = Iterador<false>;
    using const_iterator = Iterador<true>;
    iterator begin() { return {this, 0}; }
    iterator end() { return {this, m_tamanho}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, m_tamanho}; }

private:
    static constexpr int kBits = std::countr_zero(size_t(kPorBloco));
    struct Libera {
        void operator()(T* p) const { std::allocator<T>().deallocate(p, size_t(kPorBloco)); }
    };
    T* novoBloco() {
        std::unique_ptr<T, Libera> b(std::allocator<T>().allocate(size_t(kPorBloco)));
        m_blocos.push_back(std::move(b));
        return m_blocos.back().get();
    }

    std::vector<std::unique_ptr<T, Libera>> m_blocos;
    qsizetype m_tamanho = 0;
};

// Bytes handed out in runs that stay where they are: each run is contiguous, in a block of
// 64 KiB or one of its own when it is longer.
class BytesEmBlocos {
public:
    static constexpr qsizetype kBloco = 65536;

    BytesEmBlocos() = default;
    BytesEmBlocos(BytesEmBlocos&& o) noexcept { *this = std::move(o); }
    BytesEmBlocos& operator=(BytesEmBlocos&& o) noexcept {
        m_blocos = std::move(o.m_blocos);
        m_proximo = std::exchange(o.m_proximo, nullptr);
        m_livre = std::exchange(o.m_livre, 0);
        o.m_blocos.clear();
        return *this;
    }

    // Room for `n` bytes, valid as long as the storage lives (a move keeps it).
    char* reserva(qsizetype n) {
        if (n > m_livre) {
            const qsizetype tamanho = std::max(kBloco, n);
            m_blocos.push_back(std::make_unique_for_overwrite<char[]>(size_t(tamanho)));
            m_proximo = m_blocos.back().get();
            m_livre = tamanho;
        }
        char* p = m_proximo;
        m_proximo += n;
        m_livre -= n;
        return p;
    }
    void clear() {
        m_blocos.clear();
        m_proximo = nullptr;
        m_livre = 0;
    }

private:
    std::vector<std::unique_ptr<char[]>> m_blocos;
    char* m_proximo = nullptr;
    qsizetype m_livre = 0;
};

} // namespace importacao
