/* nbody 200000: five bodies (the sun and the four giant planets, momentum
 * already balanced) moved 200000 steps of 0.01; the energy printed before
 * and after. The operations and their order are those of the bytecode and
 * Lua versions, so that all print the same digits. */
#include <math.h>
#include <stdio.h>

/* Moves point masses under their mutual gravity and sums their kinetic and potential energy. Both
   functions work on the one static array: advance updates it in place, energy only reads it, so
   the second printed figure depends on every step before it. */
struct body {
  double x, y, z, vx, vy, vz, mass;
};

#define BODIES 5

static struct body bodies[BODIES] = {
  {0.0, 0.0, 0.0, -0.00038766340719874267, -0.0032753590371765707, 2.3935734080003e-05,
   39.47841760435743},
  {4.841431442464721, -1.1603200440274284, -0.10362204447112311, 0.606326392995832,
   2.81198684491626, -0.02521836165988763, 0.03769367487038949},
  {8.34336671824458, 4.124798564124305, -0.4035234171143214, -1.0107743461787924,
   1.8256623712304119, 0.008415761376584154, 0.011286326131968767},
  {12.894369562139131, -15.111151401698631, -0.22330757889265573, 1.0827910064415354,
   0.8687130181696082, -0.010832637401363636, 0.0017237240570597112},
  {15.379697114850917, -25.919314609987964, 0.17925877295037118, 0.979090732243898,
   0.5946989986476762, -0.034755955504078104, 0.0020336868699246304},
};

/* Each velocity is updated from the old positions before any body moves; merging the two loops
   would mix old and new positions within a step. */
static void advance(double dt)
{
  for (int i = 0; i < BODIES; i++) {
    struct body *bi = &bodies[i];
    /* Starting at i + 1 visits each pair once, 10 pairs for five bodies. */
    for (int j = i + 1; j < BODIES; j++) {
      struct body *bj = &bodies[j];
      double dx = bi->x - bj->x, dy = bi->y - bj->y, dz = bi->z - bj->z;
      double d2 = dx * dx + dy * dy + dz * dz;
      /* This is dt over the distance cubed: at distance 2, d2 is 4 and mag is dt / 8. Multiplying
         by dx leaves an inverse-square pull. */
      double mag = dt / (d2 * sqrt(d2));
      bi->vx -= dx * bj->mass * mag;
      bi->vy -= dy * bj->mass * mag;
      bi->vz -= dz * bj->mass * mag;
      /* The opposite sign, with the other body's mass, keeps total momentum constant up to
         rounding. */
      bj->vx += dx * bi->mass * mag;
      bj->vy += dy * bi->mass * mag;
      bj->vz += dz * bi->mass * mag;
    }
  }
  for (int i = 0; i < BODIES; i++) {
    struct body *b = &bodies[i];
    b->x += dt * b->vx;
    b->y += dt * b->vy;
    b->z += dt * b->vz;
  }
}

static double energy(void)
{
  double e = 0.0;
  for (int i = 0; i < BODIES; i++) {
    struct body *bi = &bodies[i];
    e += 0.5 * bi->mass * (bi->vx * bi->vx + bi->vy * bi->vy + bi->vz * bi->vz);
    for (int j = i + 1; j < BODIES; j++) {
      struct body *bj = &bodies[j];
      double dx = bi->x - bj->x, dy = bi->y - bj->y, dz = bi->z - bj->z;
      e -= bi->mass * bj->mass / sqrt(dx * dx + dy * dy + dz * dz);
    }
  }
  return e;
}

int main(void)
{
  printf("%.9f\n", energy());
  for (int k = 0; k < 200000; k++) advance(0.01);
  printf("%.9f\n", energy());
  return 0;
}
