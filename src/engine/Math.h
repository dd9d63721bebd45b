/*
 * Supplies the scalar, vector, rotation and matrix arithmetic for placing and turning things in
 * space. Rotations are built as quaternions from an axis, Euler angles or a view direction, are
 * combined and blended in that form, and become matrices through Rotate or TRS, which then map
 * points and directions. The pieces share conventions that must change together: degrees at the
 * interface and radians inside, column-major storage, and products that apply the right-hand
 * factor first. Everything is a plain value type, so operations return new values, apart from the
 * compound assignments, Set and the writable index operators.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

/// Small numeric helpers shared by the engine and the game.
struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float DEG2RAD = PI / 180.0f;
    static constexpr float RAD2DEG = 180.0f / PI;
    // Lengths at or below this count as zero when the Normalized methods decide whether they can
    // divide.
    static constexpr float EPSILON = 1e-6f;

    static constexpr float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
    // t is held to 0..1, so the result never runs past the ends; use LerpUnclamped to extrapolate.
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    /// Where v lies between a and b, 0..1; 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float v) {
        // The equality test avoids dividing zero by zero. A descending range works too: a = 10, b
        // = 0, v = 2.5 gives -7.5 / -10 = 0.75.
        return a == b ? 0.0f : Clamp01((v - a) / (b - a));
    }
    /// value + amount, held at the ends of int instead of wrapping round: saved counts come from
    /// outside and may already sit at the top.
    static constexpr int AddSaturated(int value, int amount) {
        // Summed in the wider type because overflow in int is undefined; the largest int plus 1
        // fits here and is then clamped back to the largest int.
        const long long sum = static_cast<long long>(value) + amount;
        return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
    }
    static bool Approximately(float a, float b, float tolerance = 1e-5f) {
        // The tolerance is absolute for values up to 1 and grows with the larger magnitude beyond
        // that. At the default, values near 1000 may differ by about 0.01, while values near 0 may
        // differ by 0.00001.
        return std::fabs(a - b) <= tolerance * std::max(1.0f, std::max(std::fabs(a), std::fabs(b)));
    }
};

// A pair of floats for 2-D points, directions and sizes; it starts at zero and converts implicitly
// to a Vector3 with z = 0.
struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }

    constexpr float operator[](int i) const { return i == 0 ? x : y; }
    constexpr float& operator[](int i) { return i == 0 ? x : y; }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    friend constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }
    constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    constexpr Vector2& operator*=(float s) { return *this = *this * s; }
    // Exact comparison of each component, with no tolerance; results of rounded arithmetic are
    // better compared through Mathf::Approximately or a distance.
    constexpr bool operator==(const Vector2&) const = default;

    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when lengths are only compared with each other or with a squared
    // limit.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    Vector2 Normalized() const {
        float m = Magnitude();
        // A vector too short to have a dependable direction becomes exactly zero instead of being
        // blown up by a tiny divisor.
        return m > Mathf::EPSILON ? *this / m : Zero();
    }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    /// Component-wise product.
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // t outside 0..1 extrapolates: from x = 0 to x = 10, t = 1.5 gives 15.
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
};

/// A point or direction in 3-D. The world is left-handed: x right, y up, z into the screen, so a
/// camera looks along +z and a positive rotation about z turns x towards y.
struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    /// A 2-D point lies in the z = 0 plane.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    /// Drops z.
    explicit constexpr operator Vector2() const { return {x, y}; }
    constexpr Vector2 XY() const { return {x, y}; }

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }

    // Index 0 is x and 1 is y; every other index means z.
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    friend constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }
    constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vector3&) const = default;

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const {
        float m = Magnitude();
        // Callers may test the result against exact zero to detect a missing direction, as
        // LookRotation does.
        return m > Mathf::EPSILON ? *this / m : Zero();
    }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        // Swapping the arguments flips the sign, so their order matters: Right cross Up gives (0,
        // 0, 1), which is Forward, and Up cross Right gives the opposite.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
};

/// A rotation. Euler angles are in degrees and apply z first, then x, then y.
struct Quaternion {
    // Starts as the identity. The rotation formulas expect unit length, so values put together by
    // hand should go through Normalized first.
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

    static Quaternion AngleAxis(float degrees, Vector3 axis) {
        Vector3 n = axis.Normalized();
        // A quaternion stores the sine and cosine of half the angle: 90 degrees about z gives
        // about (0, 0, 0.7071, 0.7071).
        float half = degrees * Mathf::DEG2RAD * 0.5f;
        float s = std::sin(half);
        return {n.x * s, n.y * s, n.z * s, std::cos(half)};
    }
    static Quaternion Euler(float xDeg, float yDeg, float zDeg) {
        // The rightmost factor acts first, which yields the order z, x, y. EulerAngles undoes
        // exactly this product, so a change of order here has to be made there as well.
        return AngleAxis(yDeg, Vector3::Up()) * AngleAxis(xDeg, Vector3::Right()) *
               AngleAxis(zDeg, Vector3::Forward());
    }
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

    /// The rotation that turns +z to `forward` and keeps +y as close to `up` as it can.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());

    friend constexpr Quaternion operator*(Quaternion a, Quaternion b) {
        // The order of the factors matters: a * b turns by b first and then by a, the same as for
        // matrices.
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
                a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    /// Rotates a vector.
    friend constexpr Vector3 operator*(Quaternion q, Vector3 v) {
        // A shorter form of q * v * inverse(q) that holds for unit q. For 90 degrees about z and v
        // = (1, 0, 0), t is (0, 1.414, 0), t * w adds (0, 1, 0) and the last cross product adds
        // (-1, 0, 0), leaving (0, 1, 0).
        Vector3 u{q.x, q.y, q.z};
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * q.w + Vector3::Cross(u, t);
    }
    // Compares components, not rotations: q and -q turn things the same way yet are unequal here.
    // Angle gives 0 for such a pair, up to rounding.
    constexpr bool operator==(const Quaternion&) const = default;

    static constexpr Quaternion Inverse(Quaternion q) {
        // Dividing by the squared length makes this a true inverse for non-unit values too; for a
        // unit quaternion it only flips the sign of x, y and z. An all-zero one has no inverse and
        // yields the identity.
        float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
        if (n <= 0) {
            return Identity();
        }
        return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
    }
    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    Quaternion Normalized() const {
        float n = std::sqrt(Dot(*this, *this));
        return n > Mathf::EPSILON ? Quaternion{x / n, y / n, z / n, w / n} : Identity();
    }
    /// Angle between two rotations in degrees.
    static float Angle(Quaternion a, Quaternion b) {
        // The absolute value treats q and -q as the same rotation, so the angle stays within 0 to
        // 180. The cap at 1 matters because rounding can push the dot product just above it, where
        // acos returns NaN.
        float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
        return 2.0f * std::acos(d) * Mathf::RAD2DEG;
    }
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);

    /// Euler angles in degrees, each in [0, 360).
    Vector3 EulerAngles() const;
};

/// A 4x4 matrix, column-major (m[column * 4 + row]); points are columns, so A * B applies B first.
struct Matrix4x4 {
    // Starts as the identity, which lets Translate, Scale and Rotate write only the entries that
    // differ from it.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 Identity() { return {}; }
    static Matrix4x4 Translate(Vector3 t);
    static Matrix4x4 Scale(Vector3 s);
    static Matrix4x4 Rotate(Quaternion q);
    /// Translation * rotation * scale: scale first, then rotate, then move.
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);

    float Get(int row, int column) const { return m[column * 4 + row]; }
    void Set(int row, int column, float v) { m[column * 4 + row] = v; }

    Matrix4x4 operator*(const Matrix4x4& o) const;
    /// Affine map of a point (ignores the projective row).
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    /// Full map of a point with the divide by w.
    Vector3 MultiplyPoint(Vector3 p) const;
    /// A direction: rotation and scale only.
    Vector3 MultiplyVector(Vector3 v) const;
    // Elements 12 to 14 are the top three rows of the last column, where the translation is kept.
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    /// General inverse; a singular matrix (e.g. a zero scale) yields the zero matrix.
    Matrix4x4 Inverse() const;
};

// Builds three perpendicular unit axes (right, up, forward), treats them as the columns of a
// rotation matrix, and converts that matrix to a quaternion. A forward vector too short to
// normalise gives the identity.
inline Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0) {
        return Identity();
    }
    Vector3 r = Vector3::Cross(up, f).Normalized();
    // The cross product vanishes when up is parallel to forward or is itself zero. The substitute
    // axis is world up unless forward is nearly vertical (|y| of 0.9 or more), in which case world
    // right is used, so it cannot be parallel to forward.
    if (r.SqrMagnitude() == 0) {
        // up is parallel to forward: any right axis will do
        r = Vector3::Cross(std::fabs(f.y) < 0.9f ? Vector3::Up() : Vector3::Right(), f)
                .Normalized();
    }
    // Already of unit length, since f and r are perpendicular unit vectors. The order f, r makes
    // it point up rather than down: forward (0, 0, 1) cross right (1, 0, 0) is (0, 1, 0).
    Vector3 u = Vector3::Cross(f, r);
    // rotation matrix with columns r, u, f
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    // For a rotation matrix the trace equals 4 * w * w - 1, so a positive trace means |w| is above
    // one half and can be divided by. Otherwise the largest diagonal entry picks x, y or z as the
    // divisor, which keeps s well away from zero in each case.
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0) {
        // s is four times w. With no rotation the trace is 3, s is 4 and w comes out as 1.
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        // Here s is four times x. A half turn about x has the diagonal 1, -1, -1, so s is 2 *
        // sqrt(4) = 4 and x is 1, while w is 0 and could not have served as the divisor.
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

// Turns from a to b at an even rate along the shorter way; both are expected to have unit length,
// and t is held to 0..1.
inline Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float d = Dot(a, b);
    // Negating b leaves its rotation unchanged but brings it to the same side as a; without this
    // the blend could take the long way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Nearly equal rotations would divide by a sine close to zero below, so they are blended
    // linearly. The limit is about 1.8 degrees between the quaternions. A straight blend cuts
    // slightly inside the unit sphere, hence the normalising.
    if (d > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t}
            .Normalized();
    }
    float theta = std::acos(d);
    // The weights keep the result at unit length. With theta at 60 degrees and t = 0.5 both are
    // sin 30 / sin 60, about 0.577, and at t = 0 they are 1 and 0.
    float sa = std::sin((1 - t) * theta) / std::sin(theta);
    float sb = std::sin(t * theta) / std::sin(theta);
    return {a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb};
}

inline Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): q = Ry * Rx * Rz.
    Quaternion q = Normalized();
    // This is the sine of the x angle, read from the entry of the rotation matrix that depends on
    // x alone.
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    float ex, ey, ez;
    // Within about a quarter degree of 90, the y and z turns share nearly the same axis and only
    // their combination can be recovered, so y takes all of it. The branch also keeps asin away
    // from arguments that rounding has pushed past 1.
    if (std::fabs(sinX) >= 0.99999f) {
        // looking straight up or down: fold z into y
        ex = std::copysign(Mathf::PI / 2, sinX);
        ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
        ez = 0;
    } else {
        ex = std::asin(sinX);
        // Both arguments carry the same factor, the cosine of x, which is positive in this branch
        // and cancels. atan2 uses their signs to find the right quadrant for y, and likewise for z
        // below.
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    }
    auto wrap = [](float rad) {
        // fmod keeps the sign of its input, so -90 stays -90 and needs the added turn to become
        // 270.
        float d = std::fmod(rad * Mathf::RAD2DEG, 360.0f);
        if (d < 0) {
            d += 360.0f;
        }
        // Snaps values a hair below a full turn to 0, so that rounding noise such as -0.00001 does
        // not read as nearly 360.
        return d >= 359.9999f ? 0.0f : d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

inline Matrix4x4 Matrix4x4::Translate(Vector3 t) {
    Matrix4x4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

inline Matrix4x4 Matrix4x4::Scale(Vector3 s) {
    Matrix4x4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

inline Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    // The usual expansion of a unit quaternion; the bottom row and last column stay as in the
    // identity. Each column is the image of one axis: for 90 degrees about z, zz and wz are both
    // 0.5, so the first column is (0, 1, 0) and x lands on y.
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    r.m[0] = 1 - 2 * (yy + zz);
    r.m[1] = 2 * (xy + wz);
    r.m[2] = 2 * (xz - wy);
    r.m[4] = 2 * (xy - wz);
    r.m[5] = 1 - 2 * (xx + zz);
    r.m[6] = 2 * (yz + wx);
    r.m[8] = 2 * (xz + wy);
    r.m[9] = 2 * (yz - wx);
    r.m[10] = 1 - 2 * (xx + yy);
    return r;
}

inline Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion r, Vector3 s) {
    Matrix4x4 out = Rotate(r);
    // Scaling the columns of the rotation equals multiplying by a scale matrix on the right,
    // without the cost of full products. A 90 degree turn about z with x scale 2 has the first
    // column (0, 2, 0).
    for (int row = 0; row < 3; ++row) {
        out.m[0 * 4 + row] *= s.x;
        out.m[1 * 4 + row] *= s.y;
        out.m[2 * 4 + row] *= s.z;
    }
    out.m[12] = t.x;
    out.m[13] = t.y;
    out.m[14] = t.z;
    return out;
}

inline Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    // The product is gathered in a separate matrix, so multiplying a matrix by itself or assigning
    // the result back to an operand still reads unchanged inputs.
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) {
                sum += m[k * 4 + row] * o.m[c * 4 + k];
            }
            r.m[c * 4 + row] = sum;
        }
    }
    return r;
}

inline Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    // The point counts as having w = 1, which is why the translation column is added in full.
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

inline Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector3 v = MultiplyPoint3x4(p);
    // Affine matrices have 0, 0, 0, 1 in the bottom row, so w is 1 and the divide is skipped. A w
    // of 0 has no finite image; the undivided coordinates are returned then.
    float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    if (w != 0 && w != 1) {
        v = v / w;
    }
    return v;
}

inline Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    // The last column is left out, so translation has no effect. The length follows the scale and
    // is not brought back to 1.
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

// Works by cofactors: inv first collects the adjugate, the transposed matrix of signed 3x3
// determinants, which becomes the inverse once divided by the determinant. The signs and index
// patterns depend on each other, so no term can be altered alone.
inline Matrix4x4 Matrix4x4::Inverse() const {
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Reuses the cofactors just computed: the first column of the matrix times the first row of
    // the adjugate gives the determinant.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 r;
    // The limit is absolute, so very small scales count as singular as well: a uniform scale of
    // 1e-7 has a determinant of 1e-21 and yields zeros, while 1e-6 gives 1e-18 and is still
    // inverted. r starts as the identity and therefore has to be cleared.
    if (std::fabs(det) < 1e-20f) {
        for (float& v : r.m) {
            v = 0;
        }
        return r;
    }
    for (int i = 0; i < 16; ++i) {
        r.m[i] = inv[i] / det;
    }
    return r;
}

} // namespace engine
