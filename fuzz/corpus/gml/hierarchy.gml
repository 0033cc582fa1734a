graph [
  directed 0
  bool 1
  bools "((vector<bool> &quot;bools&quot; (true, false)))"
  color "((color &quot;color&quot; (1,2,3,4)))"
  colors "((vector<color> &quot;colors&quot; ((9,8,7,6))))"
  coord "((coord &quot;coord&quot; (1,-2,0.5)))"
  coords "((vector<coord> &quot;coords&quot; ((1,1,1))))"
  double 0.1
  doubles "((vector<double> &quot;doubles&quot; (0.5, 1e+300)))"
  float 0.10000000149011612
  int -3
  ints "((vector<int> &quot;ints&quot; (1, -2)))"
  long -9e+09
  set "((DataSet &quot;set&quot; ((int &quot;depth&quot; 2)(DataSet &quot;inner&quot; ()))))"
  size "((size &quot;size&quot; (3,3,0)))"
  string "a &quot;quoted&quot; \ text"
  strings "((vector<string> &quot;strings&quot; (&quot;x&quot;, &quot;y z&quot;)))"
  uint 4e+09
  node [
    id 0
    p_bool 0
    p_color "(1,2,3,4)"
    p_double NAN
    p_graph "1"
    p_int 7
    p_layout "(4,5,6)"
    p_size "(2,2,2)"
    p_string "a &quot;quoted&quot; one"
    p_vector_bool_ "(true, false, true)"
    p_vector_color_ "((5,6,7,8), (0,0,0,255))"
    p_vector_coord_ "((0,0,0), (1,1,1))"
    p_vector_double_ "(1.5, 2, -0.25)"
    p_vector_int_ "(1, -2, 3)"
    p_vector_size_ "((1,2,3), (4,5,6))"
    p_vector_string_ "(&quot;b&quot;, &quot;c d&quot;)"
  ]
  node [
    id 1
    p_double -2.25e+10
    p_graph "2"
    p_int -2147483648
    p_layout "(-1,0.5,nan)"
    p_string "&#233;t&#233;"
    viewTexture "/usr/local/share/vekra/bitmaps/sphere.png"
  ]
  node [
    id 2
  ]
  node [
    id 3
  ]
  edge [
    source 0
    target 1
    p_bool 1
    p_color "(9,9,9,9)"
    p_double INF
    p_graph "(0, 2)"
    p_int 2147483647
    p_layout "()"
    p_size "(3,0,0)"
    p_string "x"
    p_vector_bool_ "(false)"
    p_vector_color_ "((1,1,1,1))"
    p_vector_coord_ "((2,2,2))"
    p_vector_double_ "(1e+20)"
    p_vector_int_ "(0)"
    p_vector_size_ "((0,0,1))"
    p_vector_string_ "(&quot;&quot;)"
  ]
  edge [
    source 1
    target 2
    p_bool 0
    p_layout "((1,1,0), (2,2,0))"
  ]
  edge [
    source 3
    target 0
    p_bool 0
    viewTexture "plain.png"
  ]
]
