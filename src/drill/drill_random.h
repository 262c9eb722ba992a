#pragma once
#include <QtGlobal>

#include <utility>

// The random numbers of question making. The sequence depends on the seed alone (not on
// the standard library or the machine), so a seed written on an A paper makes the same
// paper again anywhere.
class DrillRandom {
public:
    explicit DrillRandom(quint64 seed)
    {
        quint64 s = seed;
        for (quint64& word : state_)
            word = SplitMix(s);
    }

    quint64 next()
    {
        const quint64 result = Rotate(state_[1] * 5, 7) * 9;
        const quint64 t = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = Rotate(state_[3], 45);
        return result;
    }

    // Uniform in [0, n); 0 when n is 0.
    quint64 below(quint64 n)
    {
        if (n <= 1)
            return 0;
        const quint64 limit = ~quint64(0) - (~quint64(0) % n);  // drop the uneven top
        quint64 r;
        do
            r = next();
        while (r >= limit);
        return r % n;
    }

    // Uniform in [low, high]; low when high < low.
    qint64 between(qint64 low, qint64 high)
    {
        if (high <= low)
            return low;
        return low + qint64(below(quint64(high - low) + 1));
    }

    template <typename List>
    void shuffle(List& list)
    {
        for (qsizetype i = qsizetype(list.size()) - 1; i > 0; --i)
            std::swap(list[i], list[qsizetype(below(quint64(i) + 1))]);
    }

    // A seed of its own for part `index` of a paper made from `seed`.
    static quint64 Derive(quint64 seed, quint64 index)
    {
        quint64 s = seed ^ (0x9E3779B97F4A7C15ULL * (index + 1));
        return SplitMix(s);
    }

private:
    static quint64 Rotate(quint64 x, int k) { return (x << k) | (x >> (64 - k)); }
    static quint64 SplitMix(quint64& s)
    {
        quint64 z = (s += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    quint64 state_[4];
};
