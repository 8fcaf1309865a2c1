/*
 * Implements the rotation, matrix, rounding and smoothing arithmetic. Quaternions are built from
 * half angles and are expected to have unit length; those that cannot be normalised become the
 * identity. Matrices are stored by columns, with the translation in elements 12 to 14. Products
 * apply their right-hand factor first, for quaternions and matrices alike.
 */
#include "Engine/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

// A turn of 90 degrees about x alone gives (0.7071, 0, 0, 0.7071), the sine and cosine of 45
// degrees.
Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // Rotation order z, x, y: q = qy * qx * qz.
    float hx = xDeg * Mathf::Deg2Rad * 0.5f, hy = yDeg * Mathf::Deg2Rad * 0.5f,
          hz = zDeg * Mathf::Deg2Rad * 0.5f;
    Quaternion qx{std::sin(hx), 0, 0, std::cos(hx)};
    Quaternion qy{0, std::sin(hy), 0, std::cos(hy)};
    Quaternion qz{0, 0, std::sin(hz), std::cos(hz)};
    return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
    float len = axis.Magnitude();
    // The axis may have any length, but one of nearly zero length has no direction, so the result
    // is no rotation.
    if (len < 1e-9f) return Identity();
    axis = axis / len;
    float h = deg * Mathf::Deg2Rad * 0.5f, s = std::sin(h);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(h)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    auto cross = [](Vector3 a, Vector3 b) {
        return Vector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    const float length = forward.Magnitude();
    if (length < 1e-9f) return Identity();
    const Vector3 f = forward / length;
    // up need not be unit length or square to forward: r is normalised below and u is then rebuilt
    // from f and r. Forward (0, 0, 1) with up (0, 1, 0) gives r = (1, 0, 0), the identity.
    Vector3 r = cross(up, f);
    // A zero up vector lands here too. The helper axis is y unless f is itself close to y: for f =
    // (0, 1, 0) the x axis is used and r becomes (0, 0, 1).
    if (r.Magnitude() < 1e-6f) {
        // Looking along the up axis: any right angle to it will do.
        r = cross(std::fabs(f.y) < 0.9f ? Vector3{0, 1, 0} : Vector3{1, 0, 0}, f);
    }
    r = r / r.Magnitude();
    // f and r are perpendicular unit vectors, so u already has unit length.
    const Vector3 u = cross(f, r);
    // The rotation matrix's columns are r, u, f.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // In each branch s is four times the component that is taken from it, and the other three are
    // divided by s. Choosing a branch whose component is large keeps that division away from zero.
    // For the identity the trace is 3, s is 4 and w is 1.
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        // A half turn about x has the diagonal 1, -1, -1 and so a trace of -1; here s is 4, x is 1
        // and w is 0, which the first branch could not divide by.
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    // Removes the small length error that rounding leaves in the matrix and the divisions.
    return q.Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    // Holds t to the ends, so the result stays between a and b.
    return SlerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
}

Quaternion Quaternion::Normalized() const {
    float n = std::sqrt(x * x + y * y + z * z + w * w);
    // A quaternion of almost no length carries no rotation to recover.
    if (n < 1e-12f) return Identity();
    return {x / n, y / n, z / n, w / n};
}

// Hamilton product: in a * b the rotation b acts first, then a. The order matters, as the two
// products differ in general.
Quaternion Quaternion::operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = q v q^-1, expanded.
    Vector3 u{x, y, z};
    auto dot = [](Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    auto cross = [](Vector3 a, Vector3 b) {
        return Vector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    // The conjugate stands in for the inverse, which holds for unit quaternions. One of length 2
    // would also scale the vector by 4.
    return u * (2.0f * dot(u, v)) + v * (w * w - dot(u, u)) + cross(u, v) * (2.0f * w);
}

// Brings an angle into 0 up to 360: -90 becomes 270 and 725 becomes 5. The last test turns a value
// just short of a full turn into 0, so tiny negative noise does not read as 359.9999.
static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f - 1e-4f) r = 0;
    return r;
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): q = qy * qx * qz.
    Quaternion q = Normalized();
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    // Rounding can push the sine slightly past 1, where asin returns NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    // asin yields -90 to 90 degrees, so a steeper x comes back as an equal rotation in other
    // numbers: Euler(100, 0, 0) reads as (80, 180, 180).
    float ax = std::asin(sinX);
    float ay, az;
    // Beyond about 89.2 degrees of x, the y and z turns share nearly one axis and cannot be told
    // apart. The other branch gives the whole turn to y: x 90, y 50, z 20 reads back as y 30, z 0.
    if (std::fabs(sinX) < 0.9999f) {
        ay = std::atan2(2.0f * (q.w * q.y + q.x * q.z), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        az = std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    } else {
        ay = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
        az = 0;
    }
    return {Wrap360(ax * Mathf::Rad2Deg), Wrap360(ay * Mathf::Rad2Deg), Wrap360(az * Mathf::Rad2Deg)};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    d = std::min(d, 1.0f);
    // acos is very sensitive near 1, so differences below roughly 0.16 degrees count as none.
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion r, Vector3 s) {
    Matrix4x4 out;
    // Each column is one axis scaled and then rotated, so scale acts before rotation and the
    // translation is added last.
    Vector3 cx = r * Vector3{s.x, 0, 0}, cy = r * Vector3{0, s.y, 0}, cz = r * Vector3{0, 0, s.z};
    out.m[0] = cx.x, out.m[1] = cx.y, out.m[2] = cx.z, out.m[3] = 0;
    out.m[4] = cy.x, out.m[5] = cy.y, out.m[6] = cy.z, out.m[7] = 0;
    out.m[8] = cz.x, out.m[9] = cz.y, out.m[10] = cz.z, out.m[11] = 0;
    out.m[12] = t.x, out.m[13] = t.y, out.m[14] = t.z, out.m[15] = 1;
    return out;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    // Two placements (a bottom row of 0 0 0 1): the same sums without the terms that are zero.
    const auto placement = [](const Matrix4x4& a) {
        return a.m[3] == 0 && a.m[7] == 0 && a.m[11] == 0 && a.m[15] == 1;
    };
    // Both factors must qualify: a projection on either side has a bottom row that the short sums
    // would lose.
    if (placement(*this) && placement(o)) {
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col)
                r.At(row, col) =
                    At(row, 0) * o.At(0, col) + At(row, 1) * o.At(1, col) + At(row, 2) * o.At(2, col);
            r.At(row, 3) =
                At(row, 0) * o.At(0, 3) + At(row, 1) * o.At(1, 3) + At(row, 2) * o.At(2, 3) + At(row, 3);
        }
        // The loops above fill three rows; the bottom row of a product of placements is known.
        r.m[3] = r.m[7] = r.m[11] = 0;
        r.m[15] = 1;
        return r;
    }
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += At(row, k) * o.At(k, col);
            r.At(row, col) = sum;
        }
    return r;
}

// Uses the translation but neither reads the bottom row nor divides by w, so it suits placements
// and not perspective matrices.
Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
            At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
            At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
}

// Leaves the translation out, as a direction has no position.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z,
            At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::Inverse() const {
    // General 4x4 inverse by cofactors.
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along the first row, reusing the cofactors just stored in the first column of inv.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 out;
    // A matrix that flattens space, such as one with a scale of 0, has no inverse; out is returned
    // as default constructed. A uniform scale of 1e-6 gives about 1e-18 and is still inverted.
    if (std::fabs(det) < 1e-20f) return out;
    for (int i = 0; i < 16; ++i)
        out.m[i] = inv[i] / det;
    return out;
}

// Total over all floats: NaN gives 0, 2.5 gives 2, 3.5 gives 4, and 3e9 gives the largest int.
int Mathf::RoundToInt(float value) {
    if (std::isnan(value)) return 0;
    // The default floating-point environment rounds to nearest, ties to even.
    const double rounded = std::nearbyint(static_cast<double>(value));
    // The limits are tested before the cast, because casting an out-of-range value is undefined.
    // The comparison is in double, which holds the largest int exactly where float would round it
    // up.
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

} // namespace Engine

namespace Engine {


// Also accepts t outside 0 to 1 and then keeps turning past the ends; the weights assume unit
// inputs.
Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = Dot(a, b);
    // b and -b are the same rotation; negating b when the dot product is negative makes the blend
    // take the shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    float wa, wb;
    if (d > 0.9995f) {
        // Nearly the same: a straight blend, normalised, avoids dividing by a tiny sine.
        wa = 1 - t;
        wb = t;
        return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
            .Normalized();
    }
    float theta = std::acos(std::min(d, 1.0f));
    float s = std::sin(theta);
    // With theta at 60 degrees and t at 0.5, both weights are sin 30 / sin 60, about 0.577, and
    // the result keeps unit length.
    wa = std::sin((1 - t) * theta) / s;
    wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Vector2 Mathf::SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float maxSpeed,
                          float deltaTime) {
    // Written as a negation so that NaN is caught along with zero and negative steps; velocity is
    // left as it was.
    if (!(deltaTime > 0.0f)) return current;
    // The floor keeps omega finite when the smoothing time is zero or negative.
    smoothTime = std::fmax(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A close fit of exp(-x) that stays stable for large steps.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // target is replaced below by the clamped point, so the real goal is kept for the overshoot
    // test.
    const Vector2 goal = target;
    Vector2 change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    const float length = change.Magnitude();
    // Limits speed by shortening the distance chased. With maxSpeed 10 and smoothTime 0.3, a goal
    // 12 units away is treated as 3 units away. An infinite maxSpeed skips this.
    if (std::isfinite(maxChange) && length > maxChange && length > 0.0f) change = change * (maxChange / length);
    target = current - change;
    const Vector2 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    Vector2 output = target + (change + temp) * decay;
    // Never past the goal: stop on it.
    const Vector2 toGoal = goal - current;
    const Vector2 past = output - goal;
    // A positive dot product means the output lies beyond the goal as seen from the start.
    // Clearing the velocity keeps the next call from carrying on past it.
    if (toGoal.x * past.x + toGoal.y * past.y > 0.0f) {
        output = goal;
        velocity = {0.0f, 0.0f};
    }
    return output;
}

} // namespace Engine
