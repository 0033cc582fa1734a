graph [
  directed 0
  name "vector<double>"
  node [
    id 0
    p "(1.5, 2, -0.25)"
  ]
  node [
    id 1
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
    p "(1e+20)"
  ]
  edge [
    source 1
    target 2
  ]
  edge [
    source 3
    target 0
  ]
]
