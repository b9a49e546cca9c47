#pragma once
// Real polynomials of low degree on the interval [0, 1], held in fixed room,
// and every point of that interval where one changes sign or touches zero.
// The match decision reduces to such polynomials (match/decision.cpp).

#include <array>
#include <cmath>
#include <complex>

namespace tuner {

class Polynomial {
  public:
    static constexpr int kRoom = 9;  // degree 8 at most

    Polynomial() = default;
    explicit Polynomial(double c0) { c_[0] = c0; }

    double coefficient(int k) const { return c_[static_cast<std::size_t>(k)]; }
    double& coefficient(int k) { return c_[static_cast<std::size_t>(k)]; }

    // The highest power with a nonzero coefficient; -1 for the zero polynomial.
    int degree() const {
        for (int k = kRoom - 1; k >= 0; --k)
            if (c_[static_cast<std::size_t>(k)] != 0.0) return k;
        return -1;
    }

    double operator()(double t) const {
        double v = 0.0;
        for (int k = degree(); k >= 0; --k) v = v * t + c_[static_cast<std::size_t>(k)];
        return v;
    }

    Polynomial derivative() const {
        Polynomial d;
        for (int k = 1; k < kRoom; ++k)
            d.c_[static_cast<std::size_t>(k - 1)] = k * c_[static_cast<std::size_t>(k)];
        return d;
    }

    friend Polynomial operator+(Polynomial a, const Polynomial& b) {
        for (std::size_t k = 0; k < kRoom; ++k) a.c_[k] += b.c_[k];
        return a;
    }
    friend Polynomial operator-(Polynomial a, const Polynomial& b) {
        for (std::size_t k = 0; k < kRoom; ++k) a.c_[k] -= b.c_[k];
        return a;
    }
    friend Polynomial operator*(double s, Polynomial a) {
        for (double& c : a.c_) c *= s;
        return a;
    }
    // The product; the degrees must add up to 8 at most.
    friend Polynomial operator*(const Polynomial& a, const Polynomial& b) {
        Polynomial p;
        for (std::size_t i = 0; i < kRoom; ++i) {
            if (a.c_[i] == 0.0) continue;
            for (std::size_t j = 0; i + j < kRoom; ++j) p.c_[i + j] += a.c_[i] * b.c_[j];
        }
        return p;
    }

  private:
    std::array<double, kRoom> c_{};
};

// Real and imaginary parts of a complex polynomial of degree two, given by
// its coefficients of 1, t, t^2.
struct ComplexQuadratic {
    Polynomial re, im;
    explicit ComplexQuadratic(const std::array<std::complex<double>, 3>& c) {
        for (int k = 0; k < 3; ++k) {
            re.coefficient(k) = c[static_cast<std::size_t>(k)].real();
            im.coefficient(k) = c[static_cast<std::size_t>(k)].imag();
        }
    }
    ComplexQuadratic(Polynomial r, Polynomial i) : re(r), im(i) {}
};

// Points of [0, 1], in fixed room.
struct PointList {
    static constexpr int kRoom = 128;  // more than the decision ever adds (93)
    std::array<double, kRoom> at{};
    int size = 0;
    void add(double t) {
        if (size < kRoom) at[static_cast<std::size_t>(size++)] = t;
    }
};

// Appends to `out` every point of [0, 1] where p changes sign (each found by
// bisection to the last bit), and every interior point where p' changes sign
// (a local extremum of p, where p may touch zero without changing sign in
// rounded arithmetic). A polynomial of degree n has at most n of each, so
// nothing is missed: between two consecutive extrema p is monotone and has at
// most one sign change there, found by comparing the signs at the ends.
void criticalPoints(const Polynomial& p, PointList& out);

}  // namespace tuner
