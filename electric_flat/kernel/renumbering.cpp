/*
 * Builds vertex graphs in compressed rows and numbers them by reverse Cuthill-McKee.
 * build_vertex_graph takes the edges of the triangles in mm, and symmetric_graph takes the
 * off-diagonal entries of one triangle of a matrix pattern. Both count entries per vertex,
 * prefix-sum the counts into offsets, scatter the neighbours, then sort each row and drop repeats.
 * with_hubs adds one node per group joined to its members, and gathered pulls overlapping groups
 * together within an order. reverse_cuthill_mckee runs a searcher from a pseudo-peripheral root of
 * each unvisited component.
 */
#include "renumbering.hpp"

#include <algorithm>
#include <numeric>

namespace kernel2d {

// Rows and columns must lie in 1..n. Row v's count sits at start[v], so after the prefix sum
// start[v] is the end of row v. With n = 3 and entries (1,2) and (2,3), the counts [0,1,2,1]
// become [0,1,3,4].
vertex_graph symmetric_graph(int n, std::span<const int> rows, std::span<const int> columns) {
  vertex_graph graph;
  graph.start.assign(static_cast<std::size_t>(n) + 1, 0);
  for (std::size_t p = 0; p < rows.size(); ++p)
    if (rows[p] != columns[p])
      ++graph.start[static_cast<std::size_t>(rows[p])], ++graph.start[static_cast<std::size_t>(columns[p])];
  std::partial_sum(graph.start.begin(), graph.start.end(), graph.start.begin());
  // next[v-1] is the next free slot of row v in raw.
  std::vector<std::size_t> next(graph.start.begin(), graph.start.end() - 1);
  std::vector<int> raw(graph.start.back());
  for (std::size_t p = 0; p < rows.size(); ++p)
    if (rows[p] != columns[p]) {
      raw[next[static_cast<std::size_t>(rows[p]) - 1]++] = columns[p];
      raw[next[static_cast<std::size_t>(columns[p]) - 1]++] = rows[p];
    }
  // Each row's neighbours ascending, an entry given in both triangles kept once.
  graph.adjacency.reserve(raw.size());
  std::size_t first = 0;
  // The rows are compacted in place. first holds row v's old begin in raw, and start[v] is then
  // overwritten with its end in adjacency. That is why start[v] is read into first before it is
  // replaced.
  for (std::size_t v = 1; v < graph.start.size(); ++v) {
    const auto begin = raw.begin() + static_cast<std::ptrdiff_t>(first);
    const auto end = raw.begin() + static_cast<std::ptrdiff_t>(graph.start[v]);
    std::sort(begin, end);
    graph.adjacency.insert(graph.adjacency.end(), begin, std::unique(begin, end));
    first = graph.start[v];
    graph.start[v] = graph.adjacency.size();
  }
  return graph;
}

// mm must hold vertex numbers 1..nver. Each triangle reserves two slots for each of its three
// vertices.
vertex_graph build_vertex_graph(const fem::array2<int>& mm, int nel, int nver) {
  const auto n = static_cast<std::size_t>(nver);
  // Each triangle gives each of its vertices two neighbours; duplicates go afterwards.
  std::vector<std::size_t> start(n + 1, 0);
  for (int k = 1; k <= nel; ++k)
    for (int j = 1; j <= 3; ++j) start[static_cast<std::size_t>(mm(j, k))] += 2;
  std::partial_sum(start.begin(), start.end(), start.begin());
  std::vector<int> raw(start[n]);
  std::vector<std::size_t> fill(start.begin(), start.end() - 1);
  for (int k = 1; k <= nel; ++k)
    for (int j = 1; j <= 3; ++j) {
      const int v = mm(j, k);
      auto& next = fill[static_cast<std::size_t>(v) - 1];
      // The other two vertices of the triangle: j = 1 gives 2 and 3, j = 2 gives 3 and 1, and j =
      // 3 gives 1 and 2.
      raw[next++] = mm(j % 3 + 1, k);
      raw[next++] = mm((j + 1) % 3 + 1, k);
    }

  vertex_graph graph;
  graph.start.assign(n + 1, 0);
  // An edge shared by two triangles is listed twice in each of its rows, hence the half-size
  // reservation.
  graph.adjacency.reserve(raw.size() / 2);
  for (std::size_t v = 0; v < n; ++v) {
    const auto first = raw.begin() + static_cast<std::ptrdiff_t>(start[v]);
    const auto last = raw.begin() + static_cast<std::ptrdiff_t>(start[v + 1]);
    std::sort(first, last);
    // Repeats left by shared edges are removed, so each row lists each neighbour once, ascending.
    const auto unique_end = std::unique(first, last);
    graph.adjacency.insert(graph.adjacency.end(), first, unique_end);
    graph.start[v + 1] = graph.adjacency.size();
  }
  return graph;
}

// Group g becomes node n+g+1, and a member listed twice is joined once. Hub numbers exceed n and
// are added in increasing g, so every row stays ascending.
vertex_graph with_hubs(const vertex_graph& graph, const std::vector<std::vector<int>>& groups) {
  const std::size_t n = graph.start.size() - 1;
  std::vector<std::vector<int>> extra(n);
  std::vector<std::vector<int>> hub(groups.size());
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const int node = static_cast<int>(n + g + 1);
    std::vector<int> members = groups[g];
    std::sort(members.begin(), members.end());
    members.erase(std::unique(members.begin(), members.end()), members.end());
    for (const int v : members) extra[static_cast<std::size_t>(v) - 1].push_back(node);
    hub[g] = std::move(members);
  }
  vertex_graph out;
  out.start.assign(n + groups.size() + 1, 0);
  for (std::size_t v = 0; v < n; ++v) {
    out.adjacency.insert(out.adjacency.end(), graph.adjacency.begin() + static_cast<std::ptrdiff_t>(graph.start[v]),
                         graph.adjacency.begin() + static_cast<std::ptrdiff_t>(graph.start[v + 1]));
    out.adjacency.insert(out.adjacency.end(), extra[v].begin(), extra[v].end());
    out.start[v + 1] = out.adjacency.size();
  }
  for (std::size_t g = 0; g < groups.size(); ++g) {
    out.adjacency.insert(out.adjacency.end(), hub[g].begin(), hub[g].end());
    out.start[n + g + 1] = out.adjacency.size();
  }
  return out;
}

// Vertices must be 1..order.size(). The result holds the same vertices with each merged group
// contiguous.
std::vector<int> gathered(const std::vector<int>& order, const std::vector<std::vector<int>>& groups, double at) {
  const std::size_t n = order.size();
  // Union-find over the vertices of the groups: one component per set of groups that
  // share vertices.
  std::vector<int> parent(n + 1);
  std::iota(parent.begin(), parent.end(), 0);
  // Path halving points each visited node at its grandparent, keeping the chains short.
  const auto find = [&](int v) {
    while (parent[static_cast<std::size_t>(v)] != v) {
      parent[static_cast<std::size_t>(v)] = parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(v)])];
      v = parent[static_cast<std::size_t>(v)];
    }
    return v;
  };
  std::vector<bool> grouped(n + 1, false);
  for (const auto& g : groups)
    for (const int v : g) {
      grouped[static_cast<std::size_t>(v)] = true;
      // Each vertex joins the component of its group's first vertex, so groups sharing a vertex
      // merge.
      parent[static_cast<std::size_t>(find(v))] = find(g.front());
    }
  // The members of each component in the order's own sequence.
  std::vector<std::vector<int>> members(n + 1);
  for (const int v : order)
    if (grouped[static_cast<std::size_t>(v)]) members[static_cast<std::size_t>(find(v))].push_back(v);
  // Each component is placed where its member of rank `at` (a fraction of its size)
  // stands; the other members leave their places.
  std::vector<int> anchor(n + 1, 0);
  // The anchor rank is at times the member count, clamped to the last member. With 5 members, at
  // 0.5 gives rank 2 (the third) and at 1 gives rank 4.
  for (std::size_t c = 1; c <= n; ++c)
    if (!members[c].empty()) {
      const auto r = std::min(members[c].size() - 1, static_cast<std::size_t>(at * static_cast<double>(members[c].size())));
      anchor[c] = members[c][r];
    }
  std::vector<int> out;
  out.reserve(n);
  for (const int v : order) {
    if (!grouped[static_cast<std::size_t>(v)]) {
      out.push_back(v);
      continue;
    }
    const auto c = static_cast<std::size_t>(find(v));
    // The whole component is written where its anchor stands. Every other member is skipped at its
    // own place.
    if (anchor[c] == v) out.insert(out.end(), members[c].begin(), members[c].end());
  }
  return out;
}

namespace {

// Holds the search state across all components of one graph. stamp_ marks breadth-first visits
// with a run number, so no clearing is needed between runs, and visited_ marks vertices already
// numbered.
class searcher {
 public:
  explicit searcher(const vertex_graph& graph)
      : graph_(graph), stamp_(graph.start.size(), 0), visited_(graph.start.size(), false) {}

  std::size_t degree(int v) const {
    const auto i = static_cast<std::size_t>(v);
    // The degree is the length of v's row.
    return graph_.start[i] - graph_.start[i - 1];
  }

  // Breadth-first levels from v inside its component: the eccentricity of v, and its
  // last level in `last`.
  int levels(int v, std::vector<int>& last) {
    // A new run number makes every earlier stamp count as unvisited.
    ++current_;
    queue_.assign(1, v);
    stamp_[static_cast<std::size_t>(v)] = current_;
    std::size_t level_begin = 0;
    int depth = 0;
    while (true) {
      const std::size_t level_end = queue_.size();
      for (std::size_t i = level_begin; i < level_end; ++i) each_neighbour(queue_[i], [&](int u) {
          if (stamp_[static_cast<std::size_t>(u)] != current_) {
            stamp_[static_cast<std::size_t>(u)] = current_;
            queue_.push_back(u);
          }
        });
      // A level that adds no vertex means the previous level was the last one, and depth is then
      // v's eccentricity.
      if (queue_.size() == level_end) {
        last.assign(queue_.begin() + static_cast<std::ptrdiff_t>(level_begin), queue_.end());
        return depth;
      }
      level_begin = level_end;
      ++depth;
    }
  }

  // A vertex of large eccentricity in the component of v (George and Liu's search).
  int pseudo_peripheral(int v) {
    std::vector<int> last;
    int root = v;
    int eccentricity = levels(root, last);
    // At most 32 restarts are made. Each restarts from the lowest-degree vertex of the last level
    // (ties going to the lower number) and keeps it only while the eccentricity grows.
    for (int attempt = 0; attempt < 32; ++attempt) {
      const int candidate = *std::min_element(last.begin(), last.end(), [&](int a, int b) {
        return degree(a) < degree(b) || (degree(a) == degree(b) && a < b);
      });
      std::vector<int> next_last;
      const int next = levels(candidate, next_last);
      if (next <= eccentricity) break;
      root = candidate;
      eccentricity = next;
      last.swap(next_last);
    }
    return root;
  }

  // Cuthill-McKee from root: appends the component to order, neighbours by degree.
  void cuthill_mckee(int root, std::vector<int>& order) {
    // order itself serves as the queue, from the root's position onward.
    std::size_t i = order.size();
    order.push_back(root);
    visited_[static_cast<std::size_t>(root)] = true;
    std::vector<int> fresh;
    for (; i < order.size(); ++i) {
      fresh.clear();
      each_neighbour(order[i], [&](int u) {
        if (!visited_[static_cast<std::size_t>(u)]) {
          visited_[static_cast<std::size_t>(u)] = true;
          fresh.push_back(u);
        }
      });
      // Newly reached neighbours are appended by ascending degree, then by vertex number.
      std::sort(fresh.begin(), fresh.end(), [&](int a, int b) {
        return degree(a) < degree(b) || (degree(a) == degree(b) && a < b);
      });
      order.insert(order.end(), fresh.begin(), fresh.end());
    }
  }

  bool visited(int v) const { return visited_[static_cast<std::size_t>(v)]; }

 private:
  template <class F>
  void each_neighbour(int v, F&& f) const {
    const auto i = static_cast<std::size_t>(v);
    for (std::size_t p = graph_.start[i - 1]; p < graph_.start[i]; ++p) f(graph_.adjacency[p]);
  }

  const vertex_graph& graph_;
  std::vector<int> stamp_;
  std::vector<bool> visited_;
  std::vector<int> queue_;
  int current_ = 0;
};

}  // namespace

std::vector<int> reverse_cuthill_mckee(const vertex_graph& graph) {
  // Each vertex still unnumbered starts a new component, including a vertex with no neighbours.
  const int n = static_cast<int>(graph.start.size()) - 1;
  std::vector<int> order;
  order.reserve(static_cast<std::size_t>(n));
  searcher search(graph);
  for (int v = 1; v <= n; ++v)
    if (!search.visited(v)) search.cuthill_mckee(search.pseudo_peripheral(v), order);
  // The whole Cuthill-McKee sequence is reversed at once.
  std::reverse(order.begin(), order.end());
  return order;
}

}  // namespace kernel2d
